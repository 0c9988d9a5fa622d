/*
 * Keeps a light's editable values and passes them on to a kit light and its frame. The setters
 * store the value first and touch the kit object only if it exists, so they can be called before
 * Create. Create in the subclasses goes through CreateLight, which builds the pair, and Destroy
 * frees it. Reading settings fills the members directly, after which the setters are called to
 * bring the kit light into line.
 */
#include "render/Light.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Light.h"
#include "render/Frame.h"

Light::~Light()
{
    Light::Destroy();
}

bool Light::CreateLight(int type)
{
    // Checked before Destroy, so a refused type leaves an existing light intact.
    if (type != int(gfx::LightType::Directional) && type != int(gfx::LightType::Ambient)) {
        DebugError("RenderWare::CreateLight: Failed to create light.\n");
        return false;
    }
    // Frees the previous pair, so creating twice doesn't leak.
    Light::Destroy();
    light = new gfx::Light(gfx::LightType(type));
    frame = new gfx::Frame();
    light->SetFrame(frame);
    return true;
}

void Light::Serialize(Serializer* serializer, const char* /*name*/)
{
    bool staticLighting = flags & STATIC_LIGHTING;
    bool dynamicLighting = flags & DYNAMIC_LIGHTING;
    bool lightWorld = flags & LIGHT_WORLD;
    bool lightAtomics = flags & LIGHT_ATOMICS;
    serializer->Value("Enabled", &enabled);
    serializer->Value("Static Lighting", &staticLighting);
    serializer->Value("Dynamic Lighting", &dynamicLighting);
    serializer->Value("Light World", &lightWorld);
    serializer->Value("Light Atomics", &lightAtomics);
    // Rebuilt from the four switches alone; any other bit in flags is dropped, even when writing.
    flags = (staticLighting ? STATIC_LIGHTING : 0) | (dynamicLighting ? DYNAMIC_LIGHTING : 0) |
            (lightWorld ? LIGHT_WORLD : 0) | (lightAtomics ? LIGHT_ATOMICS : 0);
    serializer->Value("Color", &color);
    serializer->Value("Intensity", &intensity);
    if (serializer->IsReading()) {
        SetColor(color, intensity);
        SetFlags(flags);
    }
}

void Light::SetEnabled(bool enable)
{
    enabled = enable;
    SetFlags(flags);
}

void Light::Disable()
{
    SetEnabled(false);
}

bool Light::IsEnabled()
{
    return enabled;
}

void Light::SetFlags(int newFlags)
{
    flags = newFlags;
    if (light) {
        // A disabled light passes 0 but keeps its own flags, so enabling it again restores them.
        // Flags of 259 (256 + 2 + 1) reach the kit as 3.
        light->SetFlags(enabled ? flags & (LIGHT_WORLD | LIGHT_ATOMICS) : 0);
    }
}

int Light::GetFlags()
{
    return flags;
}

void Light::SetColor(const Color& newColor, float newIntensity)
{
    color = newColor;
    intensity = newIntensity;
    if (light) {
        // A colour part of 0.5 at intensity 2 is passed as 1.0. Alpha is not used.
        light->SetColour({color.r * intensity, color.g * intensity, color.b * intensity});
    }
}

Color* Light::GetColor()
{
    // Writing through this pointer changes only the stored colour; the kit light follows at the
    // next SetColor.
    return &color;
}

void Light::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    if (frame) {
        frame->Translate({position.x, position.y, position.z}, gfx::Combine::Replace);
    }
}

Vector3* Light::GetPosition()
{
    return &position;
}

// Ignored here, so lights without a direction keep their stored orientation. DirectionalLight
// overrides it.
void Light::SetOrientation(const Quaternion& /*newOrientation*/) {}

Quaternion* Light::GetOrientation()
{
    return &orientation;
}

gfx::Frame* Light::GetFrame()
{
    return frame;
}

gfx::Light* Light::GetLight()
{
    return light;
}

bool Light::Destroy()
{
    if (!light) {
        return true;
    }
    // The light lets go of the frame before the frame is deleted, so it never holds a dangling
    // pointer.
    light->SetFrame(nullptr);
    delete frame;
    frame = nullptr;
    delete light;
    light = nullptr;
    return true;
}

bool AmbientLight::Create()
{
    return CreateLight(2);
}

void AmbientLight::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Ambient Light", name);
    Light::Serialize(serializer, name);
    serializer->EndSection();
}

bool DirectionalLight::Create()
{
    position = VECTOR3_ZERO;
    // Create discards an earlier orientation, so set the direction after it.
    orientation = QUATERNION_IDENTITY;
    return CreateLight(1);
}

void DirectionalLight::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Directional Light", name);
    Light::Serialize(serializer, name);
    serializer->Value("Orientation", &orientation);
    serializer->EndSection();
    // The orientation is read after the base values and needs its own call to reach the frame.
    if (serializer->IsReading()) {
        SetOrientation(orientation);
    }
}

void DirectionalLight::SetOrientation(const Quaternion& newOrientation)
{
    orientation = newOrientation;
    if (frame) {
        Frame(frame).SetRotation(orientation);
    }
}
