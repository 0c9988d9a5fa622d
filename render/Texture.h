#pragma once

#include "engine/Object.h"
#include "engine/String.h"

namespace gfx
{
class Raster;
class Texture;
} // namespace gfx

// One kit texture read from an image file, optionally with a mask image whose intensity becomes the alpha.
class Texture : public Object
{
public:
    ~Texture() override;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "Texture"; }

    // The folder of the file name becomes the kit's image search path and the kit reads the bare name
    // (and the mask's bare name) from it; false when no raster came of it.
    bool Load(const char* fileName, const char* maskName);
    bool Destroy();

    // Null while no picture is loaded.
    gfx::Raster* GetRaster() const { return raster; }
    const String& GetName() const { return name; }
    const String& GetFileName() const { return fileName; }
    const String& GetMaskName() const { return maskName; }

private:
    gfx::Raster* raster = nullptr;
    gfx::Texture* texture = nullptr;
    String name;
    String fileName;
    String maskName;
};
