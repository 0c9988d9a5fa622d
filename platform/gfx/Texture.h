#pragma once

#include <string>

namespace gfx
{

class Raster;

// A texture: a raster with the names it was read under. Textures read by name are shared: reading the
// same name and mask again returns the same texture with one more reference. Release drops one
// reference and destroys the texture with the last.
class Texture
{
public:
    // Looks the pair up among the loaded textures, else reads the image (masked when a mask name is
    // given) through the image search path. The name keeps its extension. Null on failure.
    static Texture* Read(const char* name, const char* maskName);
    // A texture of its own on the raster, which it then owns; not shared.
    static Texture* Create(Raster* raster);

    void AddRef() { ++references; }
    void Release();

    Raster* GetRaster() const { return raster; }
    const std::string& GetName() const { return name; }
    const std::string& GetMaskName() const { return maskName; }

    // Textures created from now on get mipmaps when mipmapping is on; with automatic generation also
    // on, the levels are generated at upload. Both are off at start.
    static void SetMipmapping(bool enabled);
    static bool GetMipmapping();
    static void SetAutoMipmapping(bool enabled);
    static bool GetAutoMipmapping();

private:
    Texture() = default;
    ~Texture();

    Raster* raster = nullptr;
    std::string name;
    std::string maskName;
    int references = 1;
    bool shared = false;
};

} // namespace gfx
