#include "render/TextureManager.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "platform/gfx/Texture.h"
#include "render/Texture.h"

#include <algorithm>

TextureManager::~TextureManager()
{
    Exit();
}

void TextureManager::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Texture Manager", name);
    for (Texture* texture : textures) {
        serializer->Hint("popup", "");
        serializer->Value(texture->GetName().c_str(), texture);
    }
    serializer->EndSection();
}

bool TextureManager::Init()
{
    return true;
}

Texture* TextureManager::Find(const char* fileName, const char* maskName) const
{
    for (Texture* texture : textures) {
        if (texture->GetFileName() == fileName && (!maskName || texture->GetMaskName() == maskName)) {
            return texture;
        }
    }
    return nullptr;
}

Texture* TextureManager::CreateTexture(const char* fileName, const char* maskName)
{
    gfx::Texture::SetMipmapping(false);
    gfx::Texture::SetAutoMipmapping(false);
    if (!fileName) {
        return nullptr;
    }
    if (Texture* cached = Find(fileName, maskName)) {
        return cached;
    }
    const char* maskText = maskName ? maskName : "";
    // A caller that draws every frame asks every frame: a texture that cannot be read is tried each time, but
    // said only the first time.
    auto failure = std::find(failures.begin(), failures.end(), std::make_pair(String(fileName), String(maskText)));
    bool failedBefore = failure != failures.end();
    if (!failedBefore)
        DebugPrint("Create New Texture: %s %s\n", fileName, maskText);
    Texture* texture = new Texture();
    if (!texture->Load(fileName, maskName)) {
        if (!failedBefore) {
            DebugPrint("could not create texture: %s %s\n", fileName, maskText);
            failures.emplace_back(fileName, maskText);
        }
        delete texture;
        return nullptr;
    }
    if (failedBefore)
        failures.erase(failure);
    textures.push_back(texture);
    return texture;
}

void TextureManager::RemoveTexture(Texture* texture)
{
    auto found = std::find(textures.begin(), textures.end(), texture);
    if (!texture || found == textures.end()) {
        return;
    }
    textures.erase(found);
    delete texture;
}

bool TextureManager::Exit()
{
    for (Texture* texture : textures) {
        delete texture;
    }
    textures.clear();
    failures.clear();
    return true;
}
