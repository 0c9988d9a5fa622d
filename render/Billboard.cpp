/*
 * Builds a textured quad in world space for each draw and hands it to the kit's immediate mode, so
 * no vertex buffer is kept. Init stores the texture and blend factors and resets the rest, so
 * calls that change colour, size, angle or depth switches belong after it. Render reads those
 * fields together with the current camera's orientation.
 */
#include "render/Billboard.h"

#include "engine/Factories.h"
#include "engine/Matrix3.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Immediate.h"
#include "render/Camera.h"
#include "render/PackedColor.h"
#include "render/RenderStateSaver.h"
#include "render/RenderWare.h"
#include "render/Texture.h"

#include <cmath>

namespace
{

FactoryRegistrar<RenderObjectFactory, Billboard> registrar("Billboard");

gfx::Vector ToKit(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// The nine values lie row by row, so a column takes every third one: column 1 is m[1], m[4], m[7].
Vector3 Column(const Matrix3& matrix, int column)
{
    return Vector3(matrix.m[column], matrix.m[3 + column], matrix.m[6 + column]);
}

} // namespace

bool Billboard::Init(Texture* newTexture, int newSourceBlend, int newDestinationBlend)
{
    texture = newTexture;
    sourceBlend = newSourceBlend;
    destinationBlend = newDestinationBlend;
    zWrite = false;
    zTest = true;
    SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    position = VECTOR3_ZERO;
    size = 1.0f;
    angle = 0.0f;
    color = COLOR_WHITE;
    return true;
}

void Billboard::SetUV(float newUMin, float newVMin, float newUMax, float newVMax)
{
    uMin = newUMin;
    vMin = newVMin;
    uMax = newUMax;
    vMax = newVMax;
}

void Billboard::Render()
{
    RenderWare* renderWare = RenderWare::Instance();
    Camera* camera = renderWare->GetCamera();
    gfx::Camera* kitCamera = camera ? camera->GetRwCamera() : nullptr;
    gfx::Raster* raster = texture ? texture->GetRaster() : nullptr;
    // Each corner lies at distance size from the centre, so a sphere of that radius holds the quad
    // at any angle.
    if (!kitCamera || !raster || kitCamera->TestSphere(ToKit(position), size) == gfx::FrustumTest::Outside) {
        return;
    }

    const Matrix3& orientation = *renderWare->GetCameraOrientation();
    Vector3 right = Column(orientation, 0);
    Vector3 up = Column(orientation, 1);
    float s = std::sin(angle);
    float c = std::cos(angle);
    // Each direction is a quarter turn on from the one before. At angle 0 they are right, up, left
    // and down, and size 1 gives sides of about 1.41; a quarter of pi makes the sides level.
    const float directions[4][2] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
    const float us[4] = {uMin, uMax, uMax, uMin};
    const float vs[4] = {vMin, vMin, vMax, vMax};
    uint32_t packed = PackColor(color);
    gfx::Vertex3D vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vector3 corner = position + (right * directions[i][0] + up * directions[i][1]) * size;
        vertices[i].position = ToKit(corner);
        vertices[i].colour = packed;
        vertices[i].u = us[i];
        vertices[i].v = vs[i];
    }

    RenderStateSaver saver;
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(raster));
    saver.Set(gfx::RenderState::VertexAlpha, true);
    saver.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
    saver.Set(gfx::RenderState::SourceBlend, sourceBlend);
    saver.Set(gfx::RenderState::DestBlend, destinationBlend);
    // Clamping keeps linear filtering from blending in texels of the opposite edge.
    saver.Set(gfx::RenderState::TextureAddress, gfx::StateValue(gfx::TextureAddress::Clamp));
    saver.Set(gfx::RenderState::ZWrite, zWrite);
    saver.Set(gfx::RenderState::ZTest, zTest);
    saver.Set(gfx::RenderState::TextureFilter, gfx::StateValue(gfx::TextureFilter::Linear));
    // End belongs to a Transform that succeeded, so it stays inside this branch.
    if (gfx::Im3D::Transform(vertices, 4, nullptr, 0)) {
        // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
        const uint16_t triangles[6] = {2, 1, 0, 0, 3, 2};
        gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, triangles, 6);
        gfx::Im3D::End();
    }
}
