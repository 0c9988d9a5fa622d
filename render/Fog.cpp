#include "render/Fog.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/RenderState.h"
#include "render/Camera.h"
#include "render/PackedColor.h"
#include "render/RenderWare.h"

namespace
{

FactoryRegistrar<RenderObjectFactory, Fog> registrar("Fog");

} // namespace

void Fog::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Fog", name);
    serializer->Value("enable", &enable);
    serializer->Hint("combobox [Linear][Exponential][Exponential2]", "");
    serializer->Value("type", &type);
    serializer->Value("color", &color);
    // A negative density would thin the fog out beyond clear air: refused, the density before kept.
    float read = density;
    serializer->Value("density", &read);
    if (read >= 0.0f)
        density = read;
    else
        DebugWarning("Fog <%s>: the density %g is refused: it is 0 or more\n", name ? name : "", read);
    serializer->Value("distance", &distance);
    serializer->EndSection();
}

void Fog::Render()
{
    gfx::SetRenderState(gfx::RenderState::FogEnable, enable);
    // The kit numbers its fog types from 1; an unknown type leaves the current one.
    gfx::SetRenderState(gfx::RenderState::FogType, type + int(gfx::FogType::Linear));
    gfx::Rgba packed = ToRgba(color);
    packed.a = 255;
    gfx::SetRenderState(gfx::RenderState::FogColour, gfx::PackArgb(packed));
    gfx::SetRenderState(gfx::RenderState::FogDensity, gfx::StateOf(density));
    Camera* camera = RenderWare::Instance()->GetCamera();
    if (camera && camera->GetRwCamera()) {
        camera->GetRwCamera()->SetFogDistance(distance);
    }
}
