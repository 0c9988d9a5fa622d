#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A bitmap read from a BMP file and stretched to the size asked, as 0xAARRGGBB pixels.
struct CBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // False (and the bitmap stays empty) when the file cannot be read as a BMP.
    bool LoadFromFile(const std::string& path, int wantedWidth, int wantedHeight);
};

// Images of one size for a tree: pixels of the mask colour become transparent. Overlay images are drawn
// over an item's image.
class CImageList
{
public:
    bool Create(int width, int height);
    // The index of the new image, or -1 for a bitmap of another size.
    int Add(const CBitmap& bitmap, uint32_t maskRgb);
    // Overlay number (1 to 15) shows the image.
    void SetOverlayImage(int image, int overlay);
    int GetOverlayImage(int overlay) const;
    int GetImageCount() const { return static_cast<int>(images.size()); }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::vector<uint32_t>& GetPixels(int image) const { return images[image]; }
    // Counts every change, so a drawn copy knows when it is stale.
    int GetVersion() const { return version; }

private:
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint32_t>> images;
    int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int version = 0;
};
