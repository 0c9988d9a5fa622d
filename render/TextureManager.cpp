/*
 * Owns the textures it hands out and shares each one between callers. CreateTexture looks through
 * the loaded textures first, then through the failed pairs, and only then reads the image. A
 * returned pointer stays valid until RemoveTexture or Exit deletes its texture; the destructor
 * runs Exit again, which finds empty lists if it was already called.
 */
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
        // A null mask takes the first entry with that file name, but an empty string matches only
        // an entry without a mask: once "a.bmp" is loaded with "m.bmp", null finds it and "" does
        // not.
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
    // A caller that draws every frame asks every frame: a texture that could not be read is said once and not
    // read again until Exit.
    std::pair<String, String> pair(fileName, maskText);
    if (std::find(failures.begin(), failures.end(), pair) != failures.end()) {
        return nullptr;
    }
    DebugPrint("Create New Texture: %s %s\n", fileName, maskText);
    Texture* texture = new Texture();
    if (!texture->Load(fileName, maskName)) {
        DebugWarning("could not create texture: %s %s\n", fileName, maskText);
        // The pair holds "" for a null mask, so null and "" share one failure entry, unlike in
        // Find.
        failures.push_back(pair);
        delete texture;
        return nullptr;
    }
    textures.push_back(texture);
    return texture;
}

void TextureManager::RemoveTexture(Texture* texture)
{
    auto found = std::find(textures.begin(), textures.end(), texture);
    // Pointers are compared without being dereferenced, so an unknown one is simply ignored.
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
