#include "render/Fog.h"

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
    serializer->Value("density", &density);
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
