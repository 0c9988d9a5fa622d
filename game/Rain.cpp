/*
 * Simulates the drops relative to the rain's position and adds that position only when drawing, so
 * the whole shower moves with it. Update moves the drops and advances the cloud's clock; Render
 * turns each drop into a line and then draws the sphere. Drops and vertices are shared by all
 * instances, while the clock belongs to each one.
 */
#include "game/Rain.h"

#include "engine/Factories.h"
#include "engine/Random.h"
#include "game/RenderStateScope.h"
#include "game/TranslucentSphere.h"
#include "platform/gfx/Immediate.h"

#include <cmath>
#include <cstdint>

namespace
{

// Constructed at static initialisation, which registers the class under this name before any code
// asks for it.
FactoryRegistrar<RenderObjectFactory, Rain> registrar("Rain");

constexpr float RESPAWN_BELOW = -20.0f;
constexpr float GRAVITY = 0.01f; // per update
constexpr float STREAK_LENGTH = 2.0f;
constexpr float STREAK_SLANT = 0.4f;
constexpr uint32_t STREAK_TOP = 0x641e6496;    // alpha 100, red 30, green 100, blue 150
constexpr uint32_t STREAK_BOTTOM = 0xc83c78c8; // alpha 200, red 60, green 120, blue 200
constexpr uint32_t CLOUD_COLOUR = 0x00545c67;
constexpr int STREAK_VERTEX_COUNT = Rain::DROP_COUNT * 2;

// Shared by every Rain: the drops, and the buffers they are drawn from, so that no frame allocates.
Rain::Drop drops[Rain::DROP_COUNT];
gfx::Vertex3D vertices[STREAK_VERTEX_COUNT];

// For a non-negative Rand(), x and z are whole numbers from -100 to 99 and y from 40 to 44, so
// drops re-enter at the top.
void Respawn(Rain::Drop& drop)
{
    drop.x = float(Rand() % 200 - 100);
    drop.y = float(Rand() % 5 + 40);
    drop.z = float(Rand() % 200 - 100);
    drop.vx = -0.5f;
    drop.vy = -2.0f;
    drop.vz = -0.3f;
}

} // namespace

Rain::Rain()
{
    for (Drop& drop : drops) {
        Respawn(drop);
        // Replaces the top height with one from -20 to 44; otherwise the rain would start as a
        // single sheet.
        drop.y = float(Rand() % 65 - 20);
    }
}

const Rain::Drop* Rain::GetDrops()
{
    return drops;
}

// The three sines sum to between -3 and 3, so the bracket stays within 0 to 1 and the alpha within
// 0 to 200, which fits a byte. With all arguments 0 it is 100.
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
        // Drop 3 fills vertices 6 and 7; the line list joins each such pair into one streak.
        gfx::Vertex3D& top = vertices[2 * i];
        gfx::Vertex3D& bottom = vertices[2 * i + 1];
        top.position = {drop.x + position.x, drop.y + position.y, drop.z + position.z};
        top.colour = STREAK_TOP;
        // The lower end leans along the drift: a vx of -0.5 shifts it by -0.2 in x.
        bottom.position = {drop.x + STREAK_SLANT * drop.vx + position.x, drop.y - STREAK_LENGTH + position.y,
                           drop.z + STREAK_SLANT * drop.vz + position.z};
        bottom.colour = STREAK_BOTTOM;
    }
    RenderStateScope states;
    // The states are put back when the function returns, even if Transform fails and nothing is
    // drawn.
    states.SetBlending();
    if (gfx::Im3D::Transform(vertices, STREAK_VERTEX_COUNT, nullptr, 0)) {
        gfx::Im3D::RenderPrimitive(gfx::Primitive::LineList);
        gfx::Im3D::End();
    }
}

void Rain::DrawCloudSphere(float radius, bool depthTest)
{
    gfx::Vertex3D* sphere = TranslucentSphere::Place(position, radius);
    for (int i = 0; i < TranslucentSphere::VERTEX_COUNT; i++) {
        const gfx::Vector& point = sphere[i].position;
        // The cloud colour's top byte is 0, leaving room for the alpha: 100 gives 0x64545c67.
        sphere[i].colour = uint32_t(CloudAlpha(point.x, point.y, point.z, time)) << 24 | CLOUD_COLOUR;
    }
    TranslucentSphere::Draw(depthTest);
}
