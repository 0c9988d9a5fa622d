#pragma once

#include "platform/gfx/Matrix.h"

#include <string>

namespace gfx
{

class Frame;
class Texture;

struct SurfaceProperties {
    float ambient = 1.0f;
    float specular = 1.0f;
    float diffuse = 1.0f;
};

enum class MaterialEffect { None = 0, EnvironmentMap = 2, UvTransform = 5 };

// A surface: colour, lighting coefficients, an optional texture (shared, one reference held) and an
// optional effect. Writes show at the next draw.
class Material
{
public:
    Material() = default;
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    Rgba colour{255, 255, 255, 255};
    SurfaceProperties surface;

    // Takes a reference of its own on the texture (null for none).
    void SetTexture(Texture* newTexture);
    Texture* GetTexture() const { return texture; }
    // The names the material was read with; kept when the texture is missing.
    std::string textureName;
    std::string maskName;

    MaterialEffect GetEffect() const { return effect; }
    // Reflections: the map (a sphere map, one reference held; null draws no reflection) is looked up
    // by the reflected view direction in the environment frame's axes (no frame: the world's) and
    // added, scaled by the coefficient.
    void SetEnvironmentMap(Texture* map, float coefficient);
    void SetEnvironmentFrame(Frame* frame) { environmentFrame = frame; }
    Texture* GetEnvironmentMap() const { return environmentMap; }
    Frame* GetEnvironmentFrame() const { return environmentFrame; }
    float GetEnvironmentCoefficient() const { return environmentCoefficient; }
    std::string environmentName;
    // Texture coordinates are transformed by the caller's matrix, read at every draw (the caller keeps
    // it alive and may rewrite it each frame). Null turns the effect off.
    void SetUvTransform(const Matrix* matrix);
    const Matrix* GetUvTransform() const { return uvTransform; }

private:
    Texture* texture = nullptr;
    MaterialEffect effect = MaterialEffect::None;
    Texture* environmentMap = nullptr;
    Frame* environmentFrame = nullptr;
    float environmentCoefficient = 0.0f;
    const Matrix* uvTransform = nullptr;
};

} // namespace gfx
