/*
 * Loads bitmaps into 32-bit pixel arrays and collects those of one size in an image list. The
 * alpha byte carries transparency: loading makes every pixel opaque, and Add zeroes those that
 * match the mask colour.
 */
#include "platform/app/ImageList.h"

#include <SDL.h>

bool CBitmap::LoadFromFile(const std::string& path, int wantedWidth, int wantedHeight)
{
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) {
        return false;
    }
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, wantedWidth, wantedHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface allocation skips the blit, and both surfaces are still freed below, since
    // SDL_FreeSurface accepts null.
    bool copied = sized && SDL_BlitScaled(loaded, nullptr, sized, nullptr) == 0;
    if (copied) {
        width = wantedWidth;
        height = wantedHeight;
        pixels.assign(size_t(width) * height, 0);
        for (int y = 0; y < height; ++y) {
            // Rows are stepped by pitch, in bytes, because SDL may pad them beyond width * 4.
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sized->pixels) + y * sized->pitch);
            for (int x = 0; x < width; ++x) {
                pixels[size_t(y) * width + x] = row[x] | 0xFF000000u;
            }
        }
    }
    SDL_FreeSurface(sized);
    SDL_FreeSurface(loaded);
    return copied;
}

bool CImageList::Create(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    images.clear();
    ++version;
    return width > 0 && height > 0;
}

int CImageList::Add(const CBitmap& bitmap, uint32_t maskRgb)
{
    if (bitmap.width != width || bitmap.height != height) {
        return -1;
    }
    std::vector<uint32_t> image = bitmap.pixels;
    for (uint32_t& pixel : image) {
        // Alpha is left out of the comparison, so a mask given as 0xRRGGBB matches the opaque
        // pixels.
        if ((pixel & 0xFFFFFFu) == (maskRgb & 0xFFFFFFu)) {
            pixel = 0;
        }
    }
    images.push_back(std::move(image));
    ++version;
    return GetImageCount() - 1;
}

void CImageList::SetOverlayImage(int image, int overlay)
{
    if (overlay >= 1 && overlay < 16) {
        overlays[overlay] = image;
    }
}

int CImageList::GetOverlayImage(int overlay) const
{
    return overlay >= 1 && overlay < 16 ? overlays[overlay] : -1;
}
