#pragma once

#include "platform/gfx/Vector.h"

namespace gfx
{

class Frame;
class World;

enum class LightType { Directional = 1, Ambient = 2 };

// What a light shines on.
constexpr int LIGHT_ATOMICS = 1;
constexpr int LIGHT_WORLD = 2;

struct LightColour {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
};

// A light acts only while it is in a world. An ambient light adds its colour times a material's
// ambient coefficient; a directional light shines along its frame's at vector and adds colour times
// the diffuse coefficient times the cosine to the surface normal. Colours may exceed 1; the sum is
// clamped where it is drawn.
class Light
{
public:
    explicit Light(LightType type) : type(type) {}
    // Leaves its world; the frame is not the light's.
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    LightType GetType() const { return type; }
    void SetFrame(Frame* lightFrame) { frame = lightFrame; }
    Frame* GetFrame() const { return frame; }
    void SetFlags(int lightFlags) { flags = lightFlags; }
    int GetFlags() const { return flags; }
    void SetColour(const LightColour& lightColour) { colour = lightColour; }
    const LightColour& GetColour() const { return colour; }
    // The world the light is in, or null.
    World* GetWorld() const { return world; }
    // The direction the light travels in world space (directional lights).
    Vector GetDirection() const;

private:
    friend class World;

    LightType type;
    Frame* frame = nullptr;
    int flags = LIGHT_ATOMICS | LIGHT_WORLD;
    LightColour colour;
    World* world = nullptr;
};

} // namespace gfx
