#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace gfx
{
class Frame;
class Light;
} // namespace gfx

// One kit light on a frame of its own, with the values a level designer edits. Only the atomics and
// world flags reach the kit light, and only while the light is enabled; the dynamic flag decides
// whether a World keeps it in the kit world; the static flag is stored and listed only.
class Light : public Object
{
public:
    static constexpr int LIGHT_ATOMICS = 1;
    static constexpr int LIGHT_WORLD = 2;
    static constexpr int DYNAMIC_LIGHTING = 256;
    static constexpr int STATIC_LIGHTING = 512;

    Light() = default;
    ~Light() override;
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // Lists the values without a section of its own; a subclass opens the section.
    void Serialize(Serializer* serializer, const char* name) override;
    virtual void SetEnabled(bool enable);
    virtual void Disable();
    virtual bool IsEnabled();
    virtual void SetFlags(int newFlags);
    virtual int GetFlags();
    // The kit light shines with the colour times the intensity; both may exceed 1.
    virtual void SetColor(const Color& newColor, float newIntensity);
    virtual Color* GetColor();
    // Replaces the frame's transform by a translation: the rotation is dropped.
    virtual void SetPosition(const Vector3& newPosition);
    virtual Vector3* GetPosition();
    virtual void SetOrientation(const Quaternion& newOrientation);
    virtual Quaternion* GetOrientation();
    virtual gfx::Frame* GetFrame();
    virtual gfx::Light* GetLight();
    virtual bool Destroy();

protected:
    // Type 1 directional, 2 ambient: the kit light on a new frame.
    bool CreateLight(int type);

    gfx::Light* light = nullptr;
    gfx::Frame* frame = nullptr;
    Color color = Color(1.0f, 1.0f, 1.0f);
    float intensity = 1.0f;
    Vector3 position;
    Quaternion orientation;
    int flags = LIGHT_WORLD | LIGHT_ATOMICS;
    bool enabled = true;
};

// Light from everywhere: colour times a surface's ambient coefficient.
class AmbientLight : public Light
{
public:
    bool Create();
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "AmbientLight"; }
};

// Light along the frame's at vector, placed by its orientation alone.
class DirectionalLight : public Light
{
public:
    bool Create();
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "DirectionalLight"; }
    // A direction has no place.
    void SetPosition(const Vector3& /*newPosition*/) override {}
    void SetOrientation(const Quaternion& newOrientation) override;
};
