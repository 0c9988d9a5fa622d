/*
 * Reads one picture through the kit and remembers the names it came from. Serialize passes both
 * names through the serializer and, when reading, drops the old picture and calls Load again; the
 * destructor gives the kit texture back through Destroy.
 */
#include "render/Texture.h"

#include "engine/Serializer.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture.h"

namespace
{

const char* const FILE_HINT = "filename [Bitmap|*.bmp|All|*.*]";

// Everything after the last backslash.
String BareName(const String& path)
{
    size_t slash = path.rfind('\\');
    return slash == String::npos ? path : String(path.substr(slash + 1));
}

} // namespace

Texture::~Texture()
{
    Destroy();
}

void Texture::Serialize(Serializer* serializer, const char* sectionName)
{
    serializer->BeginSection("Texture", sectionName);
    serializer->Hint(FILE_HINT, "");
    serializer->Value("filename", &fileName);
    serializer->Hint(FILE_HINT, "");
    serializer->Value("maskname", &maskName);
    serializer->EndSection();
    if (serializer->IsReading()) {
        Destroy();
        // Load assigns both name members, so it gets pointers into copies that those assignments
        // cannot disturb.
        String file = fileName;
        String mask = maskName;
        Load(file.c_str(), mask.empty() ? nullptr : mask.c_str());
    }
}

bool Texture::Load(const char* newFileName, const char* newMaskName)
{
    String path = newFileName ? newFileName : "";
    String mask = newMaskName ? newMaskName : "";
    size_t slash = path.rfind('\\');
    if (slash != String::npos) {
        // The folder keeps its trailing backslash: "art\hud\bar.bmp" sets "art\hud\" and reads
        // "bar.bmp". A name without a backslash leaves the search path as it was.
        gfx::Image::SetSearchPath(path.substr(0, slash + 1).c_str());
    }
    String bareMask = BareName(mask);
    texture = gfx::Texture::Read(BareName(path).c_str(), mask.empty() ? nullptr : bareMask.c_str());
    // The names are stored even when the read failed.
    fileName = path;
    maskName = mask;
    name = BareName(path);
    raster = texture ? texture->GetRaster() : nullptr;
    return raster != nullptr;
}

bool Texture::Destroy()
{
    if (texture) {
        texture->Release();
    }
    texture = nullptr;
    raster = nullptr;
    return true;
}
