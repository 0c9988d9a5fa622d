/*
 * Draws flat rectangles as two triangles in screen space. Each public call works out four corners,
 * sets up its render states unless the caller has taken them over, and ends in DrawQuad. Corners,
 * texture coordinates and triangle indices share one corner order, so a change to one must be made
 * to all.
 */
#include "render/Primitives2D.h"

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/RenderState.h"
#include "render/Camera.h"
#include "render/PackedColor.h"
#include "render/RenderStateSaver.h"
#include "render/RenderWare.h"

#include <cmath>

// Shared by all callers, so whoever clears it for a batch must set it again afterwards.
bool primitiveStates = true;

namespace
{

// Corners in the order top-left, top-right, bottom-right, bottom-left.
struct Quad {
    Vector2 corners[4];
};

Quad CornersOf(const Rect& rect)
{
    return {{{rect.x, rect.y},
             {rect.x + rect.width, rect.y},
             {rect.x + rect.width, rect.y + rect.height},
             {rect.x, rect.y + rect.height}}};
}

// Gives the reciprocal depth of the near plane: a near clip of 0.5 gives 2. Without a camera, or
// with a near clip of 0 or less, 1 avoids the division.
float ReciprocalW()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    float nearClip = camera ? camera->GetNearClip() : 0.0f;
    return nearClip > 0.0f ? 1.0f / nearClip : 1.0f;
}

void DrawQuad(const Quad& quad, const Rect& uvRect, const Color& colour)
{
    const float us[4] = {uvRect.x, uvRect.x + uvRect.width, uvRect.x + uvRect.width, uvRect.x};
    const float vs[4] = {uvRect.y, uvRect.y, uvRect.y + uvRect.height, uvRect.y + uvRect.height};
    uint32_t packed = PackColor(colour);
    // Every corner gets the same nearest depth, so the quad lies parallel to the screen.
    float z = gfx::Im2D::GetNearScreenZ();
    float rhw = ReciprocalW();
    gfx::Vertex2D vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {quad.corners[i].x, quad.corners[i].y, z, rhw, packed, us[i], vs[i]};
    }
    // (bottom-left, bottom-right, top-left) and (bottom-right, top-right, top-left).
    const uint16_t triangles[6] = {3, 2, 0, 2, 1, 0};
    gfx::Im2D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, vertices, 4, triangles, 6);
}

void SetTexturedStates(RenderStateSaver& saver, gfx::Raster* raster, bool vertexAlpha)
{
    // Flat shading is enough, as all four vertices carry the same colour.
    saver.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(raster));
    saver.Set(gfx::RenderState::SourceBlend, gfx::StateValue(gfx::Blend::SourceAlpha));
    saver.Set(gfx::RenderState::DestBlend, gfx::StateValue(gfx::Blend::InverseSourceAlpha));
    saver.Set(gfx::RenderState::VertexAlpha, vertexAlpha);
    saver.Set(gfx::RenderState::TextureAddress, gfx::StateValue(gfx::TextureAddress::Clamp));
    // With depth test and write off, the quad covers what was drawn before it and hides nothing
    // drawn later, so call order decides what is on top.
    saver.Set(gfx::RenderState::ZWrite, false);
    saver.Set(gfx::RenderState::ZTest, false);
}

void DrawTexturedQuad(gfx::Raster* raster, const Quad& quad, const Rect& uvRect, const Color& colour, bool vertexAlpha)
{
    if (!primitiveStates) {
        DrawQuad(quad, uvRect, colour);
        return;
    }
    // Has to live until the quad is drawn, since the states are restored when it goes out of
    // scope.
    RenderStateSaver saver;
    SetTexturedStates(saver, raster, vertexAlpha);
    DrawQuad(quad, uvRect, colour);
}

} // namespace

namespace Primitives2D
{

void DrawRect(const Rect& rect, const Color& colour)
{
    if (!primitiveStates) {
        // The caller's raster stays bound here, and the empty texture rectangle gives all corners
        // the same texture coordinates.
        DrawQuad(CornersOf(rect), Rect(), colour);
        return;
    }
    RenderStateSaver saver;
    // Unbinds the texture a former draw may have left, so that the colour alone shows.
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(static_cast<gfx::Raster*>(nullptr)));
    saver.Set(gfx::RenderState::VertexAlpha, true);
    DrawQuad(CornersOf(rect), Rect(), colour);
}

void DrawTexturedRect(gfx::Raster* raster, const Rect& rect, const Rect& uvRect, const Color& colour)
{
    DrawTexturedQuad(raster, CornersOf(rect), uvRect, colour, colour.a != 1.0f);
}

void DrawRotatedRect(gfx::Raster* raster, const Rect& rect, const Rect& uvRect, const Vector2& pivot, float angle,
                     const Color& colour)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    // Corners are taken relative to the pivot, turned, and moved back. As y points down, a
    // positive angle turns counterclockwise on screen: about (10, 10), a quarter turn takes (14,
    // 10) to (10, 6).
    float dx = rect.x - pivot.x;
    float dy = rect.y - pivot.y;
    const float xs[4] = {dx, dx + rect.width, dx + rect.width, dx};
    const float ys[4] = {dy, dy, dy + rect.height, dy + rect.height};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = {pivot.x + xs[i] * c + ys[i] * s, pivot.y + ys[i] * c - xs[i] * s};
    }
    DrawTexturedQuad(raster, quad, uvRect, colour, colour.HasAlpha());
}

} // namespace Primitives2D
