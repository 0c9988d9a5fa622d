/*
 * Makes, fills, reads and copies blocks of device pixels through OpenGL. A top-level raster owns
 * the GL objects; a sub-raster owns none and reaches its root's through GetRoot, adding its own x
 * and y. Storage comes from Allocate, or from Upload together with the pixels. Reading, replacing
 * or freeing pixels first makes the renderer draw what it holds back, so that those draws meet the
 * pixels they were issued for. RenderScaled draws into the raster last put on the context stack,
 * so PushContext must come before it.
 */
#include "platform/gfx/Raster.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/RasterCopy.h"
#include "platform/gfx/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx
{
namespace
{

// Borrowed pointers: a raster must stay alive until it is popped. Only the last one receives
// copies.
std::vector<Raster*> contextStack;

bool IsColour(RasterType type)
{
    return type != RasterType::ZBuffer;
}

} // namespace

Raster* Raster::Create(int width, int height, int depth, RasterType type, RasterFormat format)
{
    if (!Device::IsOpen()) {
        LogError("raster: the engine is not open");
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        LogError("raster: bad size %d x %d", width, height);
        return nullptr;
    }
    std::unique_ptr<Raster> raster(new Raster());
    raster->type = type;
    raster->format = format;
    raster->width = width;
    raster->height = height;
    raster->depth = depth;
    // On failure the unique_ptr destroys the raster, which also frees the GL name Allocate had
    // generated.
    if (!raster->Allocate()) {
        return nullptr;
    }
    ++Engine::Counters().resourceAllocations;
    return raster.release();
}

Raster* Raster::CreateTexture(const Image& image, bool mipmaps, const Image* mask)
{
    if (!Device::IsOpen()) {
        LogError("raster: the engine is not open");
        return nullptr;
    }
    std::unique_ptr<Raster> raster(new Raster());
    raster->type = RasterType::Texture;
    raster->format = RasterFormat::Rgba8888;
    raster->width = image.GetWidth();
    raster->height = image.GetHeight();
    raster->depth = 32;
    // Set before Upload, which looks at it to decide whether to build the smaller levels.
    raster->mipmaps = mipmaps;
    glGenTextures(1, &raster->texture);
    if (!raster->Upload(image, mask, true)) {
        return nullptr;
    }
    ++Engine::Counters().resourceAllocations;
    return raster.release();
}

Raster* Raster::CreateSub(Raster* parent, const PixelRect& rect)
{
    if (!parent) {
        return nullptr;
    }
    const Raster& root = parent->GetRoot();
    // Clips in root coordinates. For a parent at x 10 and 100 wide, a rectangle at -5 and 20 wide
    // gives left 10 and right 25, so the sub-raster is 15 wide.
    int left = std::max(parent->x + rect.x, parent->x);
    int top = std::max(parent->y + rect.y, parent->y);
    int right = std::min(parent->x + rect.x + rect.width, parent->x + parent->width);
    int bottom = std::min(parent->y + rect.y + rect.height, parent->y + parent->height);
    if (right <= left || bottom <= top) {
        LogError("raster: sub-raster outside its parent");
        return nullptr;
    }
    Raster* sub = new Raster();
    sub->type = parent->type;
    sub->format = parent->format;
    sub->depth = parent->depth;
    // The root, not the raster passed in, so a sub-raster of a sub-raster is still one step from
    // the GL objects. Its x and y already include the parent's offset.
    sub->parent = const_cast<Raster*>(&root);
    sub->x = left;
    sub->y = top;
    sub->width = right - left;
    sub->height = bottom - top;
    // A copy taken now; a later upload to the parent does not change it.
    sub->alpha = parent->alpha;
    return sub;
}

Raster::~Raster()
{
    // Without an open device there is no GL to call, so the object names are simply dropped.
    if (!Device::IsOpen()) {
        return;
    }
    // Draws held may name this raster.
    Renderer::FlushHeldDraws();
    // The GL objects belong to the root, which other sub-rasters may still use.
    if (parent) {
        return;
    }
    // GL ignores the name 0, so objects that were never made need no check.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &renderbuffer);
}

bool Raster::Allocate()
{
    if (IsColour(type)) {
        // Resize comes here with the name already made. Keeping it means a framebuffer that has
        // this texture attached stays attached to the new storage.
        if (!texture) {
            glGenTextures(1, &texture);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 exists. Without this cap a mipmapping filter, which is GL's default, would
        // find the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    } else {
        if (!renderbuffer) {
            glGenRenderbuffers(1, &renderbuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    if (glGetError() != GL_NO_ERROR) {
        LogError("raster: the device refused %d x %d", width, height);
        return false;
    }
    return true;
}

bool Raster::Resize(int newWidth, int newHeight)
{
    if (parent || newWidth <= 0 || newHeight <= 0) {
        LogError("raster: cannot resize to %d x %d", newWidth, newHeight);
        return false;
    }
    // Draws held may draw into it or from it.
    Renderer::FlushHeldDraws();
    width = newWidth;
    height = newHeight;
    // The new storage has no defined pixels, so the flags that described the old ones go back to
    // false.
    alpha = false;
    mipmaps = false;
    return Allocate();
}

unsigned Raster::GetTexture() const
{
    Renderer::FlushHeldDraws();
    return GetTextureToDraw();
}

unsigned Raster::GetFramebuffer() const
{
    Renderer::FlushHeldDraws();
    return GetFramebufferToDraw();
}

// Made once per root and shared by its sub-rasters. Making it leaves it bound to GL_FRAMEBUFFER,
// so a caller binds what it needs after this call, not before.
unsigned Raster::GetFramebufferToDraw() const
{
    const Raster& root = GetRoot();
    if (!IsColour(type)) {
        return 0;
    }
    if (!root.framebuffer) {
        glGenFramebuffers(1, &root.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, root.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, root.texture, 0);
    }
    return root.framebuffer;
}

bool Raster::SetFromImage(const Image& image)
{
    if (!IsColour(type) || image.GetWidth() != width || image.GetHeight() != height) {
        LogError("raster: an image of %d x %d does not fit a raster of %d x %d", image.GetWidth(), image.GetHeight(),
                 width, height);
        return false;
    }
    return Upload(image, nullptr, false);
}

// A 32-bit image without a mask goes straight from its own pixels. Any other is written as 32-bit pixels, a
// mask's intensity as their alpha, into a buffer kept for the next upload: the device takes 24-bit rows through
// a slow generic path, and a masked copy of the image would be made only to be thrown away. Allocating uploads
// the storage and the pixels in one.
bool Raster::Upload(const Image& image, const Image* mask, bool allocate)
{
    // Shared by all rasters; it grows to the largest upload and does not shrink.
    static std::vector<uint8_t> staged;
    const uint8_t* pixels = image.GetPixels();
    bool transparent = false;
    if (mask || image.GetDepth() != 32) {
        size_t bytes = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4;
        if (staged.size() < bytes) {
            staged.resize(bytes);
        }
        if (!image.WriteAs32(staged.data(), mask, transparent)) {
            return false;
        }
        pixels = staged.data();
    } else {
        transparent = image.HasTransparency();
    }
    // GetTexture runs before the bind, so the held draws it releases use the old pixels and cannot
    // disturb this binding.
    glBindTexture(GL_TEXTURE_2D, GetTexture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (allocate) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (glGetError() != GL_NO_ERROR) {
            LogError("raster: the device refused %d x %d", width, height);
            return false;
        }
    } else {
        // x and y place a sub-raster's pixels within the root's texture; they are 0 for a
        // top-level raster.
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (HasMipmaps()) {
        // 1000 is GL's default and lifts the cap of 0 set with the storage. The smaller levels are
        // rebuilt at each upload, or they would show the old picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    alpha = transparent;
    Metrics& counters = Engine::Counters();
    ++counters.textureUploads;
    // Counts level 0 only, at four bytes a pixel: 256 x 128 adds 131072.
    counters.textureUploadBytes += width * height * 4;
    return true;
}

// The caller owns the image returned.
Image* Raster::ReadImage() const
{
    if (!IsColour(type)) {
        LogError("raster: a depth raster cannot be read");
        return nullptr;
    }
    Image* image = Image::Create(width, height, 32);
    if (!image) {
        return nullptr;
    }
    GLuint framebuffer = GetFramebuffer();
    // The software device's read does not always wait for its drawing threads, and a picture read then lacks
    // some of its tiles: a capture waits for every draw before it.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->GetPixels());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

bool Raster::PushContext(Raster* target)
{
    if (!target || !IsColour(target->type)) {
        LogError("raster: only a colour raster can be drawn into");
        return false;
    }
    contextStack.push_back(target);
    return true;
}

bool Raster::PopContext()
{
    if (contextStack.empty()) {
        return false;
    }
    contextStack.pop_back();
    return true;
}

bool Raster::RenderScaled(const Raster* source, const PixelRect& rect)
{
    if (contextStack.empty() || !source || !IsColour(source->type)) {
        LogError("raster: no context or source to draw");
        return false;
    }
    const Raster* target = contextStack.back();
    // GetFramebuffer releases the held draws before the bind, so the flush inside Copy finds
    // nothing left that could change the bound framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
    glEnable(GL_SCISSOR_TEST);
    // The framebuffer covers the whole root, so the scissor keeps a rectangle that overhangs a
    // sub-raster from painting its neighbours.
    glScissor(target->x, target->y, target->width, target->height);
    // The rectangle is relative to the target: x 5 in a sub-raster at 64 lands at 69. It is not
    // flipped, as both rasters keep row 0 at the top.
    bool copied = RasterCopy::Copy(*source, {target->x + rect.x, target->y + rect.y, rect.width, rect.height}, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    return copied;
}

} // namespace gfx
