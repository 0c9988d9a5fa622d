/*
 * Packs the pictures of an image list side by side into one OpenGL texture and draws single ones
 * from it through Dear ImGui. Drawing first looks up the list's texture by the list's address,
 * uploads it again if the list has changed, then picks the picture by texture coordinates. The
 * textures stay until they are all released together.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/ImageList.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>

namespace Overlay
{
namespace
{

struct Texture {
    GLuint name = 0;
    int version = -1;
};

std::map<const CImageList*, Texture> textures;

GLuint TextureOf(const CImageList& images)
{
    Texture& texture = textures[&images];
    // Image count and version fold into one number: 3 images at version 2 give 2003. A new entry's
    // name is 0 until OpenGL is ready, and DrawImage then draws nothing.
    if (!IsGlReady() || texture.version == images.GetImageCount() + 1000 * images.GetVersion()) {
        return texture.name;
    }
    texture.version = images.GetImageCount() + 1000 * images.GetVersion();
    int width = images.GetWidth();
    int height = images.GetHeight();
    int count = std::max(images.GetImageCount(), 1);
    std::vector<uint8_t> bytes(size_t(width) * count * height * 4, 0);
    for (int image = 0; image < images.GetImageCount(); ++image) {
        const std::vector<uint32_t>& pixels = images.GetPixels(image);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t pixel = pixels[size_t(y) * width + x];
                // A row of the strip spans all images: at width 16 with 3 images, x 2, y 1 of
                // image 1 is pixel 48 + 16 + 2 = 66, byte 264.
                uint8_t* out = &bytes[(size_t(y) * width * count + size_t(image) * width + x) * 4];
                out[0] = uint8_t(pixel >> 16);
                out[1] = uint8_t(pixel >> 8);
                out[2] = uint8_t(pixel);
                out[3] = uint8_t(pixel >> 24);
            }
        }
    }
    if (!texture.name) {
        glGenTextures(1, &texture.name);
    }
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width * count, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return texture.name;
}

} // namespace

void DrawImage(ImDrawList* draw, const CImageList& images, int image, ImVec2 at)
{
    GLuint texture = TextureOf(images);
    if (!texture || image < 0 || image >= images.GetImageCount()) {
        return;
    }
    float count = float(images.GetImageCount());
    ImVec2 end(at.x + float(images.GetWidth()), at.y + float(images.GetHeight()));
    // Image 1 of 4 covers 0.25 to 0.5 of the strip's width.
    draw->AddImage(reinterpret_cast<ImTextureID>(intptr_t(texture)), at, end, ImVec2(image / count, 0),
                   ImVec2((image + 1) / count, 1));
}

void ReleaseImageTextures(bool deleteNames)
{
    // Deleting needs the OpenGL context to be current; with false the names are only forgotten.
    if (deleteNames) {
        for (auto& [images, texture] : textures) {
            glDeleteTextures(1, &texture.name);
        }
    }
    textures.clear();
}

} // namespace Overlay
