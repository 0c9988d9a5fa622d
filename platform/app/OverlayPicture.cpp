/*
 * Hands one rendered frame's pixels to a waiting receiver as RGBA rows; a request is good for one
 * picture.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/Overlay.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Overlay
{
namespace
{

PictureReceiver pictureReceiver;

} // namespace

void CaptureNextPicture(PictureReceiver receiver)
{
    pictureReceiver = std::move(receiver);
}

bool IsPictureWanted()
{
    return pictureReceiver != nullptr;
}

// Call it only while IsPictureWanted is true: the receiver is called without a check.
void ReadPicture(int width, int height)
{
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t> topDown(rows.size());
    size_t stride = size_t(width) * 4;
    // OpenGL returns the bottom row first: with height 3, row 0 is copied from row 2.
    for (int y = 0; y < height; ++y) {
        std::copy_n(rows.begin() + ptrdiff_t(stride * (height - 1 - y)), stride,
                    topDown.begin() + ptrdiff_t(stride * y));
    }
    // Emptied before the call, so that a receiver asking for another picture keeps its new
    // request.
    PictureReceiver receiver = std::move(pictureReceiver);
    pictureReceiver = nullptr;
    receiver(width, height, topDown);
}

} // namespace Overlay
