/*
 * Keeps one sphere mesh in static arrays and draws it translucent. A caller runs Place, writes the
 * vertex colours and then calls Draw, because Place sets positions alone. The triangle list is
 * built once, in the first Draw, and the next Place overwrites the points of the last.
 */
#include "game/TranslucentSphere.h"

#include "engine/Vector3.h"
#include "game/RenderStateScope.h"

#include <cmath>
#include <cstdint>

namespace TranslucentSphere
{
namespace
{

constexpr int MERIDIANS = 20;
constexpr int RINGS = 10;
constexpr float SPHERE_PI = 3.1415925f;

gfx::Vertex3D vertices[VERTEX_COUNT];
uint16_t indices[INDEX_COUNT];

void FillIndices()
{
    for (int i = 0; i < MERIDIANS; i++) {
        int next = (i + 1) % MERIDIANS;
        for (int j = 0; j < RINGS; j++) {
            // Ring 9 wraps to ring 0: both lie on the vertical axis, so these triangles have no
            // area; they bring the count to 20 x 10 x 6 = 1200.
            int up = (j + 1) % RINGS;
            const int corners[6] = {i * RINGS + j, i * RINGS + up,    next * RINGS + up,
                                    i * RINGS + j, next * RINGS + up, next * RINGS + j};
            for (int k = 0; k < 6; k++)
                indices[(i * RINGS + j) * 6 + k] = uint16_t(corners[k]);
        }
    }
}

} // namespace

gfx::Vertex3D* Place(const Vector3& centre, float radius)
{
    for (int i = 0; i < MERIDIANS; i++) {
        float theta = float(i) * SPHERE_PI / 10.0f;
        for (int j = 0; j < RINGS; j++) {
            float phi = float(j) * SPHERE_PI / 9.0f;
            vertices[i * RINGS + j].position = {radius * std::sin(theta) * std::sin(phi) + centre.x,
                                                radius * std::cos(phi) + centre.y,
                                                radius * std::cos(theta) * std::sin(phi) + centre.z};
        }
    }
    return vertices;
}

void Draw(bool depthTest)
{
    // The last index of a filled table is 9 (meridian 0, ring 9), so zero means not filled yet.
    if (indices[INDEX_COUNT - 1] == 0)
        FillIndices();
    RenderStateScope states;
    states.SetBlending();
    states.Set(gfx::RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    states.Set(gfx::RenderState::ZTest, depthTest);
    states.Set(gfx::RenderState::ZWrite, false);
    // End belongs only to a Transform that succeeded.
    if (gfx::Im3D::Transform(vertices, VERTEX_COUNT, nullptr, 0)) {
        gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, indices, INDEX_COUNT);
        gfx::Im3D::End();
    }
}

} // namespace TranslucentSphere
