#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"
#include "platform/gfx/RenderState.h"

class Texture;

// One textured quad that always faces the current camera: effects, flashes, particles. It draws with blend
// factors of its own (gfx::Blend codes) and the texture's colours multiplied by its colour.
class Billboard : public RenderObject
{
public:
    static constexpr int CLASS_ID = 123;

    Billboard() = default;
    ~Billboard() override = default;

    const char* GetClassName() const override { return "Billboard"; }
    int GetClassId() override { return CLASS_ID; }

    // Takes the texture (not owned; null draws nothing) and the blend factors, then resets the rest:
    // z write off, z test on, the whole texture, the origin, size 1, angle 0, white.
    bool Init(Texture* newTexture, int newSourceBlend, int newDestinationBlend);
    void SetColor(const Color& newColor) { color = newColor; }
    void SetAlpha(float alpha) { color.SetAlpha(alpha); }
    void SetUV(float newUMin, float newVMin, float newUMax, float newVMax);
    // The distance from the centre to each corner, in world units.
    void SetSize(float newSize) { size = newSize; }
    // The quad's turn about the view axis in radians; at 0 it stands on a corner.
    void SetAngle(float newAngle) { angle = newAngle; }
    void SetDepth(bool write, bool test)
    {
        zWrite = write;
        zTest = test;
    }

    Texture* GetTexture() const { return texture; }
    const Color& GetColor() const { return color; }
    float GetSize() const { return size; }
    float GetUMin() const { return uMin; }
    float GetVMin() const { return vMin; }
    float GetUMax() const { return uMax; }
    float GetVMax() const { return vMax; }

    // Nothing is drawn when the sphere of the quad lies wholly outside the current camera's view.
    void Render() override;
    void Update(float /*dt*/) override {}

protected:
    Texture* texture = nullptr;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 1.0f;
    float vMax = 1.0f;
    int sourceBlend = int(gfx::Blend::SourceAlpha);
    int destinationBlend = int(gfx::Blend::InverseSourceAlpha);
    bool zWrite = false;
    bool zTest = true;
    float size = 1.0f;
    float angle = 0.0f;
    Color color = COLOR_WHITE;
};
