/*
 * Makes textures from image files or from rasters and shares those read from files, so that
 * reading the same name and mask again gives the same object. Read adds a reference to a texture
 * it finds, Release drops one and deletes at zero, and the destructor takes a shared texture off
 * the list and frees its raster.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/Image.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Raster.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace gfx
{
namespace
{

// Bare pointers that hold no reference; the destructor must remove its own entry or FindShared
// would follow a dead one.
std::vector<Texture*> sharedTextures;
bool mipmapping = false;
bool autoMipmapping = false;

Texture* FindShared(const std::string& name, const std::string& maskName)
{
    for (Texture* texture : sharedTextures) {
        if (texture->GetName() == name && texture->GetMaskName() == maskName) {
            return texture;
        }
    }
    return nullptr;
}

} // namespace

Texture* Texture::Read(const char* name, const char* maskName)
{
    if (!name) {
        LogError("texture: no name to read");
        return nullptr;
    }
    std::string mask = maskName ? maskName : "";
    if (Texture* texture = FindShared(name, mask)) {
        texture->AddRef();
        return texture;
    }
    // A mask is applied as the pixels go to the device, without a masked copy of the picture.
    std::unique_ptr<Image> maskImage;
    std::unique_ptr<Image> image(mask.empty() ? Image::Read(name) : Image::ReadWithMask(name, mask.c_str(), maskImage));
    // The alpha comes from the separate mask image if there is one, otherwise from the picture
    // itself.
    const Image* alpha = mask.empty() ? nullptr : maskImage ? maskImage.get() : image.get();
    // Mip levels need both switches on at this moment; a texture already shared keeps what it was
    // made with.
    Raster* raster = image ? Raster::CreateTexture(*image, mipmapping && autoMipmapping, alpha) : nullptr;
    if (!raster) {
        LogError("texture <%s> <%s> not created", name, mask.c_str());
        return nullptr;
    }
    Texture* texture = Create(raster);
    texture->name = name;
    texture->maskName = mask;
    texture->shared = true;
    sharedTextures.push_back(texture);
    return texture;
}

Texture* Texture::Create(Raster* raster)
{
    if (!raster) {
        return nullptr;
    }
    Texture* texture = new Texture();
    // The texture owns the raster from here on and deletes it.
    texture->raster = raster;
    return texture;
}

Texture::~Texture()
{
    if (shared) {
        // The find must succeed, so the flag may be set only on textures in the list.
        sharedTextures.erase(std::find(sharedTextures.begin(), sharedTextures.end(), this));
    }
    delete raster;
}

void Texture::Release()
{
    if (--references == 0) {
        delete this;
    }
}

void Texture::SetMipmapping(bool enabled)
{
    mipmapping = enabled;
}

bool Texture::GetMipmapping()
{
    return mipmapping;
}

void Texture::SetAutoMipmapping(bool enabled)
{
    autoMipmapping = enabled;
}

bool Texture::GetAutoMipmapping()
{
    return autoMipmapping;
}

} // namespace gfx
