/*
 * Draws a chain of textured sprites for one light. Render first gives up if world geometry blocks
 * the light or it can't be projected, then sets the blend and depth states and has DrawFlare place
 * each record. Placement works in screen fractions from 0 to 1 and changes to pixels only at the
 * end, so a chain keeps its layout at any resolution. The records come from Serialize or from the
 * list that GetFlares exposes.
 */
#include "render/Lensflares.h"

#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/Rect.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "engine/Vector2.h"
#include "physics/Raycaster.h"
#include "platform/gfx/Camera.h"
#include "render/Camera.h"
#include "render/Primitives2D.h"
#include "render/RenderStateSaver.h"
#include "render/RenderWare.h"
#include "render/Texture.h"
#include "render/TextureManager.h"

#include <algorithm>
#include <cmath>

Lensflares::Lensflares()
{
    for (int i = 0; i < TEXTURE_COUNT; ++i) {
        // File numbers start at 1 while flare types start at 0, so type 0 uses flare_01 and type 4
        // uses flare_05.
        String fileName = projectPath + FormatString("Lensflares\\%sflare_%02d.bmp", texturePath.c_str(), i + 1);
        textures[i] = TextureManager::Instance()->CreateTexture(fileName.c_str(), fileName.c_str());
    }
    position = Vector3(260.0f, 150.0f, 32.5f);
}

void Lensflares::Serialize(Serializer* serializer, const char* name)
{
    String typeHint = "combobox ";
    for (int i = 1; i <= TEXTURE_COUNT; ++i) {
        typeHint += FormatString("[Flare #%d]", i);
    }
    serializer->BeginSection("Lensflares", name);
    serializer->Value("Light Position", &position);
    int count = int(flares.size());
    serializer->Value("count", &count);
    // The serializer may have changed the local count. It is clamped before the resize because a
    // negative value would turn into a huge size_t.
    if (count != int(flares.size())) {
        if (count < 0 || count > MAX_FLARES) {
            DebugWarning("Lensflares: count %d out of range", count);
            count = std::clamp(count, 0, MAX_FLARES);
        }
        flares.resize(size_t(count));
        serializer->Hint("changed", "");
    }
    for (Flare& flare : flares) {
        serializer->Hint(typeHint.c_str(), "");
        serializer->Value("Type", &flare.type);
        serializer->Value("Distance", &flare.distance);
        serializer->Value("Size", &flare.size);
        serializer->Value("Offset", &flare.offset);
        serializer->Hint("angle", "");
        serializer->Value("Rotation", &flare.rotation);
        serializer->Value("Do Rotate", &flare.doRotate);
        serializer->Value("Do Scale", &flare.doScale);
        serializer->Value("Color", &flare.color);
    }
    serializer->EndSection();
}

bool Lensflares::ProjectToScreen(Vector3& point)
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    gfx::Camera* kitCamera = camera ? camera->GetRwCamera() : nullptr;
    if (!kitCamera) {
        return false;
    }
    gfx::Vector viewed = kitCamera->GetViewMatrix().TransformPoint({point.x, point.y, point.z});
    // The perspective divide. At z 0 the point lies in the camera's plane and is left undivided. z
    // itself is kept, as its sign decides the result.
    if (viewed.z != 0.0f) {
        viewed.x /= viewed.z;
        viewed.y /= viewed.z;
    }
    // The point is overwritten even when the result is false, so callers should pass a copy, as
    // Render does.
    point.Set(viewed.x, viewed.y, 0.0f);
    return viewed.z >= 0.0f;
}

void Lensflares::Render()
{
    RenderWare* renderWare = RenderWare::Instance();
    // A result above 0 counts as geometry between camera and light, and no flare is drawn.
    if (Raycaster::Instance()->IntersectRenderWorld(*renderWare->GetCameraPosition(), position) > 0.0f) {
        return;
    }
    Camera* camera = renderWare->GetCamera();
    Vector3 light = position;
    if (!camera || !ProjectToScreen(light)) {
        return;
    }
    float width = camera->GetWidth();
    float height = camera->GetHeight();
    Vector3 toCentre = Vector3(0.5f, 0.5f, 0.0f) - light;

    primitiveStates = false;
    {
        // The inner block ends the saver's lifetime before primitiveStates becomes true again.
        RenderStateSaver saver;
        saver.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
        saver.Set(gfx::RenderState::SourceBlend, gfx::StateValue(gfx::Blend::SourceAlpha));
        // With One as the destination factor, the sprites add light to the picture and never
        // darken it.
        saver.Set(gfx::RenderState::DestBlend, gfx::StateValue(gfx::Blend::One));
        saver.Set(gfx::RenderState::VertexAlpha, true);
        saver.Set(gfx::RenderState::TextureAddress, gfx::StateValue(gfx::TextureAddress::Clamp));
        saver.Set(gfx::RenderState::ZWrite, false);
        // Visibility was already settled by the ray, so the sprites ignore depth.
        saver.Set(gfx::RenderState::ZTest, false);
        for (const Flare& flare : flares) {
            DrawFlare(saver, flare, light, toCentre, width, height);
        }
    }
    primitiveStates = true;
}

void Lensflares::DrawFlare(RenderStateSaver& saver, const Flare& flare, const Vector3& light, const Vector3& toCentre,
                           float width, float height)
{
    // The type can come from settings, so an index outside the array skips the flare.
    Texture* texture = flare.type >= 0 && flare.type < TEXTURE_COUNT ? textures[flare.type] : nullptr;
    gfx::Raster* raster = texture ? texture->GetRaster() : nullptr;
    if (!raster) {
        return;
    }
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(raster));

    float length = toCentre.Length();
    // The centre line turned by 90 degrees at the same length, so the offset scales with the
    // light's distance from the centre.
    Vector3 across(-toCentre.y, toCentre.x, 0.0f);
    // For a light at (0.2, 0.5), toCentre is (0.3, 0): distance 1 lands on the centre, and
    // distance 2 on (0.8, 0.5).
    Vector3 at = light + toCentre * flare.distance + across * flare.offset;
    float x = at.x * width;
    float y = at.y * height;
    Color colour = flare.color;
    // With a fadeRadius of 0.5, a length of 0.3 multiplies alpha by 0.2, and from 0.5 outwards the
    // flare is invisible. At the exact centre the factor is 0.5.
    colour.SetAlpha(colour.a * std::clamp(fadeRadius - length, 0.0f, 1.0f));
    float angle = flare.rotation + (flare.doRotate ? std::atan2(toCentre.x, toCentre.y) : 0.0f);
    // A size of 10 at length 0.25 becomes 40 pixels. A length of 0 keeps the plain size instead of
    // dividing by it.
    float size = flare.doScale && length != 0.0f ? flare.size / length : flare.size;
    Primitives2D::DrawRotatedRect(raster, Rect(x - size / 2.0f, y - size / 2.0f, size, size),
                                  Rect(0.0f, 0.0f, 1.0f, 1.0f), Vector2(x, y), angle, colour);
}
