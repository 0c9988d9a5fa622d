#include "game/Rain.h"

#include "engine/Factories.h"
#include "engine/Random.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/RenderState.h"

#include <cmath>
#include <cstdint>

namespace
{

FactoryRegistrar<RenderObjectFactory, Rain> registrar("Rain");

constexpr float RESPAWN_BELOW = -20.0f;
constexpr float GRAVITY = 0.01f; // per update
constexpr float STREAK_LENGTH = 2.0f;
constexpr float STREAK_SLANT = 0.4f;
constexpr uint32_t STREAK_TOP = 0x641e6496;    // alpha 100, red 30, green 100, blue 150
constexpr uint32_t STREAK_BOTTOM = 0xc83c78c8; // alpha 200, red 60, green 120, blue 200
constexpr uint32_t CLOUD_COLOUR = 0x00545c67;
constexpr int CLOUD_SEGMENTS = 20; // around
constexpr int CLOUD_RINGS = 10;    // from pole to pole
constexpr int CLOUD_VERTEX_COUNT = CLOUD_SEGMENTS * CLOUD_RINGS;
constexpr int CLOUD_INDEX_COUNT = CLOUD_VERTEX_COUNT * 6;
constexpr int STREAK_VERTEX_COUNT = Rain::DROP_COUNT * 2;
constexpr float CLOUD_PI = 3.1415925f;

// Shared by every Rain: the drops, and the buffers they are drawn from, so that no frame allocates.
Rain::Drop drops[Rain::DROP_COUNT];
gfx::Vertex3D vertices[STREAK_VERTEX_COUNT];
uint16_t indices[CLOUD_INDEX_COUNT];

void Respawn(Rain::Drop& drop)
{
    drop.x = float(Rand() % 200 - 100);
    drop.y = float(Rand() % 5 + 40);
    drop.z = float(Rand() % 200 - 100);
    drop.vx = -0.5f;
    drop.vy = -2.0f;
    drop.vz = -0.3f;
}

// Render states set for one drawing and put back in reverse order, without allocating.
class StateScope
{
public:
    void Set(gfx::RenderState state, gfx::StateValue value)
    {
        saved[count] = {state, gfx::GetRenderState(state)};
        count++;
        gfx::SetRenderState(state, value);
    }

    ~StateScope()
    {
        while (count > 0) {
            count--;
            gfx::SetRenderState(saved[count].state, saved[count].value);
        }
    }

private:
    struct Saved {
        gfx::RenderState state;
        gfx::StateValue value;
    };
    Saved saved[8];
    int count = 0;
};

void SetBlending(StateScope& states)
{
    states.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Gouraud));
    states.Set(gfx::RenderState::TextureRaster, gfx::StateOf(static_cast<const gfx::Raster*>(nullptr)));
    states.Set(gfx::RenderState::SourceBlend, gfx::StateValue(gfx::Blend::SourceAlpha));
    states.Set(gfx::RenderState::DestBlend, gfx::StateValue(gfx::Blend::InverseSourceAlpha));
    states.Set(gfx::RenderState::VertexAlpha, true);
}

} // namespace

Rain::Rain()
{
    for (Drop& drop : drops) {
        Respawn(drop);
        drop.y = float(Rand() % 65 - 20);
    }
}

const Rain::Drop* Rain::GetDrops()
{
    return drops;
}

int Rain::CloudAlpha(float x, float y, float z, float t)
{
    return int(200.0f *
               (0.5f + (std::sin(t / 2.0f + x / 4.0f) + std::sin(t / 3.0f + z / 4.0f) + std::sin(t + y)) / 6.0f));
}

void Rain::Update(float dt)
{
    time += dt;
    for (Drop& drop : drops) {
        drop.x += drop.vx;
        drop.y += drop.vy;
        drop.z += drop.vz;
        drop.vy += GRAVITY;
        if (drop.y < RESPAWN_BELOW)
            Respawn(drop);
    }
}

void Rain::Render()
{
    DrawStreaks();
    DrawCloudSphere(CLOUD_RADIUS, false);
}

void Rain::DrawStreaks()
{
    for (int i = 0; i < DROP_COUNT; i++) {
        const Drop& drop = drops[i];
        gfx::Vertex3D& top = vertices[2 * i];
        gfx::Vertex3D& bottom = vertices[2 * i + 1];
        top.position = {drop.x + position.x, drop.y + position.y, drop.z + position.z};
        top.colour = STREAK_TOP;
        bottom.position = {drop.x + STREAK_SLANT * drop.vx + position.x, drop.y - STREAK_LENGTH + position.y,
                           drop.z + STREAK_SLANT * drop.vz + position.z};
        bottom.colour = STREAK_BOTTOM;
    }
    StateScope states;
    SetBlending(states);
    if (gfx::Im3D::Transform(vertices, STREAK_VERTEX_COUNT, nullptr, 0)) {
        gfx::Im3D::RenderPrimitive(gfx::Primitive::LineList);
        gfx::Im3D::End();
    }
}

void Rain::DrawCloudSphere(float radius, bool depthTest)
{
    for (int i = 0; i < CLOUD_SEGMENTS; i++) {
        float theta = float(i) * CLOUD_PI / 10.0f;
        for (int j = 0; j < CLOUD_RINGS; j++) {
            float phi = float(j) * CLOUD_PI / 9.0f;
            gfx::Vertex3D& vertex = vertices[i * CLOUD_RINGS + j];
            vertex.position = {radius * std::sin(theta) * std::sin(phi) + position.x,
                               radius * std::cos(phi) + position.y,
                               radius * std::cos(theta) * std::sin(phi) + position.z};
            uint32_t alpha = uint32_t(CloudAlpha(vertex.position.x, vertex.position.y, vertex.position.z, time));
            vertex.colour = alpha << 24 | CLOUD_COLOUR;
            int next = (i + 1) % CLOUD_SEGMENTS;
            int up = (j + 1) % CLOUD_RINGS;
            uint16_t* triangles = indices + (i * CLOUD_RINGS + j) * 6;
            const int corners[6] = {i * CLOUD_RINGS + j, i * CLOUD_RINGS + up,    next * CLOUD_RINGS + up,
                                    i * CLOUD_RINGS + j, next * CLOUD_RINGS + up, next * CLOUD_RINGS + j};
            for (int k = 0; k < 6; k++)
                triangles[k] = uint16_t(corners[k]);
        }
    }
    StateScope states;
    SetBlending(states);
    states.Set(gfx::RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    states.Set(gfx::RenderState::ZTest, depthTest);
    states.Set(gfx::RenderState::ZWrite, false);
    if (gfx::Im3D::Transform(vertices, CLOUD_VERTEX_COUNT, nullptr, 0)) {
        gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, indices, CLOUD_INDEX_COUNT);
        gfx::Im3D::End();
    }
}
