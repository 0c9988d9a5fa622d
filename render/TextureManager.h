#pragma once

#include "engine/Object.h"
#include "engine/Singleton.h"
#include "engine/String.h"

#include <utility>
#include <vector>

class Texture;

// The textures the program draws with itself (HUD, fonts, menus, effects): one per pair of file name and
// mask name, kept until the state that loaded them exits.
class TextureManager : public Singleton<TextureManager>, public Object
{
public:
    ~TextureManager() override;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "TextureManager"; }

    bool Init();
    // The cached texture of the pair (a request without a mask takes any mask), else a newly read one;
    // null, with a log line, when the image cannot be read, and null at once for a pair that failed since the
    // last Exit.
    Texture* CreateTexture(const char* fileName, const char* maskName);
    // Deletes the texture; null or a texture the manager does not hold changes nothing.
    void RemoveTexture(Texture* texture);
    // Deletes every texture and forgets the failures.
    bool Exit();

private:
    Texture* Find(const char* fileName, const char* maskName) const;

    std::vector<Texture*> textures;
    // The pairs of file and mask name (empty for none) that could not be read.
    std::vector<std::pair<String, String>> failures;
};
