/*
 * Turns a camera's frame buffer into a numbered TGA file in three steps that the caller joins:
 * read the image, pick a free name, write the file. The file's bytes are built in memory first and
 * written in one call.
 */
#include "render/ScreenCapture.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Raster.h"
#include "render/Camera.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{

constexpr int TGA_HEADER_SIZE = 18;
// Width and height get two header bytes each, so a longer side cannot be stored.
constexpr int TGA_MAX_SIDE = 65535;
const char* const CAPTURE_FORMAT = "Dunmarrow - %04d.tga";

std::vector<unsigned char> TgaBytes(const gfx::Image& image)
{
    int width = image.GetWidth();
    int height = image.GetHeight();
    std::vector<unsigned char> bytes(TGA_HEADER_SIZE, 0);
    bytes[2] = 2;
    // Low byte first: a width of 800, 0x0320, is stored as 0x20, 0x03.
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = 24;
    bytes.reserve(TGA_HEADER_SIZE + size_t(width) * height * 3);
    // The header's origin bits stay 0, which in TGA means that the first stored row is the bottom
    // one.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            gfx::Rgba pixel = image.GetPixel(x, y);
            bytes.insert(bytes.end(), {pixel.b, pixel.g, pixel.r});
        }
    }
    return bytes;
}

// The highest number of a capture name in the current directory, 0 when there is none.
int HighestCaptureOnDisk()
{
    const std::string prefix = "Dunmarrow - ";
    const std::string suffix = ".tga";
    int highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        std::string name = entry.path().filename().string();
        // The name must be longer than prefix and suffix together, so that at least one character
        // is left between them for the number.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
            continue;
        }
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Nine digits at most keep std::stoi within int: 999999999 fits, while a longer number
        // could make it throw.
        if (digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos) {
            highest = std::max(highest, std::stoi(digits));
        }
    }
    return highest;
}

} // namespace

gfx::Image* CreateImageFromCamera(Camera* camera)
{
    gfx::Raster* raster = camera ? camera->GetFrameRaster() : nullptr;
    return raster ? raster->ReadImage() : nullptr;
}

bool WriteTga(const gfx::Image* image, const char* fileName)
{
    // The pixels are checked before any file exists, so a failure leaves nothing behind.
    if (!image || !image->GetPixels()) {
        DebugPrint("RwImageGetPixels failed!\n");
        return false;
    }
    if (image->GetWidth() > TGA_MAX_SIDE || image->GetHeight() > TGA_MAX_SIDE) {
        DebugError("WriteTga: %d x %d is too large for <%s>\n", image->GetWidth(), image->GetHeight(), fileName);
        return false;
    }
    std::vector<unsigned char> bytes = TgaBytes(*image);
    return FileUtil::WriteWholeFile(fileName, bytes.data(), bytes.size());
}

String ScreenCaptureName(int& counter)
{
    int highest = HighestCaptureOnDisk();
    // With 7 the highest on disk, a counter of 3 becomes 8 and one of 12 stays. Without earlier
    // captures, 0 becomes 1.
    if (counter <= highest) {
        counter = highest + 1;
    }
    return FormatString(CAPTURE_FORMAT, counter);
}
