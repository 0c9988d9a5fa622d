/*
 * Reads and writes materials and meshes as binary records in a stream. Each reader takes its
 * fields in exactly the order its writer puts them, so the two must change together. Readers check
 * a count against the bytes left before they allocate for it, and return null or false once data
 * runs short or a number is out of range.
 */
#include "platform/gfx/SceneStream.h"

#include "platform/gfx/Engine.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/Texture.h"

#include <memory>

namespace gfx::SceneStream
{
namespace
{

// Position and normal take 12 bytes each, the colour 4 and the two texture coordinates 4 each: 36.
// A triangle is four 16-bit numbers: 8.
constexpr size_t VERTEX_BYTES = 36;
constexpr size_t TRIANGLE_BYTES = 8;
// Triangle corners are 16-bit, so 65535 is the highest vertex number they can name.
constexpr uint32_t MAX_MESH_VERTICES = 65536;

// Vertices and triangles are read as whole arrays: their memory layout is the file's.
static_assert(sizeof(Vertex3D) == VERTEX_BYTES && offsetof(Vertex3D, normal) == 12 &&
              offsetof(Vertex3D, colour) == 24 && offsetof(Vertex3D, u) == 28 && offsetof(Vertex3D, v) == 32);
static_assert(sizeof(GeometryTriangle) == TRIANGLE_BYTES && offsetof(GeometryTriangle, material) == 6);

// The low byte goes first whatever the machine's own order: 0x1234 is written as 34 12.
void WriteU16(Stream& stream, uint16_t value)
{
    uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    stream.Write(b, 2);
}

// A texture that cannot be read is reported through the engine's pending error.
Texture* ReadTexture(const char* name, const char* mask)
{
    Texture* texture = Texture::Read(name, mask);
    if (!texture) {
        Engine::SetError(Engine::ERROR_TEXTURES_MISSING);
    }
    return texture;
}

} // namespace

bool ReadCount(Stream& stream, size_t bytesEach, uint32_t& count)
{
    if (!stream.ReadU32(count)) {
        return false;
    }
    // The product is taken in 64 bits. In 32 bits a count of 0x80000000 at 8 bytes each would wrap
    // to 0 and pass. A count of zero fits.
    if (count * uint64_t(bytesEach) > stream.Remaining()) {
        LogError("scene stream: a count of %u does not fit the data", count);
        return false;
    }
    return true;
}

// The caller owns the material returned. Null means only that the record was cut short; a texture
// that cannot be read still gives a material.
Material* ReadMaterial(Stream& stream)
{
    std::unique_ptr<Material> material(new Material());
    uint32_t effect = 0;
    float coefficient = 0.0f;
    Rgba& c = material->colour;
    // The chain stops at the first read that fails, and the unique_ptr then frees the half-filled
    // material.
    bool ok = stream.Read(&c.r, 1) && stream.Read(&c.g, 1) && stream.Read(&c.b, 1) && stream.Read(&c.a, 1) &&
              stream.ReadFloat(material->surface.ambient) && stream.ReadFloat(material->surface.specular) &&
              stream.ReadFloat(material->surface.diffuse) && stream.ReadString(material->textureName, 256) &&
              stream.ReadString(material->maskName, 256) && stream.ReadU32(effect) && stream.ReadFloat(coefficient) &&
              stream.ReadString(material->environmentName, 256);
    if (!ok) {
        LogError("scene stream: material cut short");
        return nullptr;
    }
    if (!material->textureName.empty()) {
        const char* mask = material->maskName.empty() ? nullptr : material->maskName.c_str();
        Texture* texture = ReadTexture(material->textureName.c_str(), mask);
        material->SetTexture(texture);
        // Gives up the reference that the read returned, so SetTexture has to take one of its own.
        // The same holds for the environment map below.
        if (texture) {
            texture->Release();
        }
    }
    // Any other effect number is ignored, but its coefficient and name have been read by now, so
    // the stream stands at the next record.
    if (effect == uint32_t(MaterialEffect::EnvironmentMap)) {
        Texture* map =
            material->environmentName.empty() ? nullptr : ReadTexture(material->environmentName.c_str(), nullptr);
        material->SetEnvironmentMap(map, coefficient);
        if (map) {
            map->Release();
        }
    }
    return material.release();
}

void WriteMaterial(Stream& stream, const Material& material)
{
    const Rgba& c = material.colour;
    stream.Write(&c.r, 1);
    stream.Write(&c.g, 1);
    stream.Write(&c.b, 1);
    stream.Write(&c.a, 1);
    stream.WriteFloat(material.surface.ambient);
    stream.WriteFloat(material.surface.specular);
    stream.WriteFloat(material.surface.diffuse);
    stream.WriteString(material.textureName);
    stream.WriteString(material.maskName);
    // The coordinate transform belongs to a caller's matrix at run time; only the map is stored.
    bool environment = material.GetEffect() == MaterialEffect::EnvironmentMap;
    // Any other effect is stored as 0. The coefficient and name follow in either case, which keeps
    // the record's fields the same for the reader.
    stream.WriteU32(environment ? uint32_t(MaterialEffect::EnvironmentMap) : 0);
    stream.WriteFloat(material.GetEnvironmentCoefficient());
    stream.WriteString(material.environmentName);
}

// On failure the vectors may already hold unchecked data, so the caller must not use them.
bool ReadMesh(Stream& stream, int materialCount, std::vector<Vertex3D>& vertices,
              std::vector<GeometryTriangle>& triangles)
{
    uint32_t vertexCount = 0;
    if (!ReadCount(stream, VERTEX_BYTES, vertexCount) || vertexCount > MAX_MESH_VERTICES) {
        LogError("scene stream: bad vertex count");
        return false;
    }
    vertices.resize(vertexCount);
    if (!stream.ReadArray(vertices)) {
        return false;
    }
    // The array is copied as raw bytes, so any bit pattern may arrive, infinities and NaNs
    // included. The colour is left out because it is a packed integer.
    for (const Vertex3D& v : vertices) {
        if (!stream.CheckFinite(&v.position.x, 3) || !stream.CheckFinite(&v.normal.x, 3) ||
            !stream.CheckFinite(&v.u, 1) || !stream.CheckFinite(&v.v, 1)) {
            return false;
        }
    }
    uint32_t triangleCount = 0;
    if (!ReadCount(stream, TRIANGLE_BYTES, triangleCount)) {
        return false;
    }
    triangles.resize(triangleCount);
    if (!stream.ReadArray(triangles)) {
        return false;
    }
    for (const GeometryTriangle& t : triangles) {
        // With 4 vertices, corners 0 to 3 pass. With no materials, any triangle at all fails,
        // while an empty triangle list is accepted.
        if (t.vertex[0] >= vertexCount || t.vertex[1] >= vertexCount || t.vertex[2] >= vertexCount ||
            t.material >= materialCount) {
            LogError("scene stream: a triangle refers beyond its mesh");
            return false;
        }
    }
    return true;
}

// Written field by field, yet ReadMesh loads whole arrays, so the order here must follow the
// memory layout asserted above.
void WriteMesh(Stream& stream, const std::vector<Vertex3D>& vertices, const std::vector<GeometryTriangle>& triangles)
{
    stream.WriteU32(uint32_t(vertices.size()));
    for (const Vertex3D& v : vertices) {
        stream.WriteVector(v.position);
        stream.WriteVector(v.normal);
        stream.WriteU32(v.colour);
        stream.WriteFloat(v.u);
        stream.WriteFloat(v.v);
    }
    stream.WriteU32(uint32_t(triangles.size()));
    for (const GeometryTriangle& t : triangles) {
        WriteU16(stream, t.vertex[0]);
        WriteU16(stream, t.vertex[1]);
        WriteU16(stream, t.vertex[2]);
        // The material goes last, at byte 6 of the triangle, after three corners of 2 bytes.
        WriteU16(stream, t.material);
    }
}

} // namespace gfx::SceneStream
