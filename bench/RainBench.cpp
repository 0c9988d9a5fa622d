/*
 * Times one frame of the rain, update and drawing together, against a frame that sends a
 * comparable line list and sphere straight through immediate mode. StreakLines and CloudSphere
 * build the direct path's arrays once, before timing starts, and DrawDirectly submits them. Both
 * paths run in every iteration on the same camera, so each time includes the same clear and the
 * same camera update. The engine is started before anything that draws is created and stopped
 * after all of it is destroyed.
 */
#include "bench/BenchKit.h"
#include "game/Rain.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/RenderState.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{

constexpr int SIZE = 512;

// The streaks of the drops as they stand, in the rain's colours.
std::vector<gfx::Vertex3D> StreakLines()
{
    // Drop i owns vertices 2i and 2i + 1, because a line list takes its vertices in pairs.
    std::vector<gfx::Vertex3D> lines(Rain::DROP_COUNT * 2);
    for (int i = 0; i < Rain::DROP_COUNT; ++i) {
        const Rain::Drop& drop = Rain::GetDrops()[i];
        lines[2 * i].position = {drop.x, drop.y, drop.z};
        lines[2 * i].colour = 0x641e6496;
        // The far end lies 2 below the drop and is shifted by 0.4 of its sideways velocity: vx = 5
        // moves it 2 along x.
        lines[2 * i + 1].position = {drop.x + 0.4f * drop.vx, drop.y - 2.0f, drop.z + 0.4f * drop.vz};
        lines[2 * i + 1].colour = 0xc83c78c8;
    }
    return lines;
}

// A sphere of the cloud's size and layout in one translucent colour.
void CloudSphere(std::vector<gfx::Vertex3D>& vertices, std::vector<uint16_t>& indices)
{
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Twenty steps of 18 degrees close the circle without a repeated column, while ten
            // steps of 20 degrees run from pole to pole inclusive.
            float theta = float(i) * 3.1415925f / 10.0f;
            float phi = float(j) * 3.1415925f / 9.0f;
            gfx::Vertex3D vertex;
            vertex.position = {10.0f * std::sin(theta) * std::sin(phi), 10.0f * std::cos(phi),
                               10.0f * std::cos(theta) * std::sin(phi)};
            vertex.colour = 0x64545c67;
            vertices.push_back(vertex);
            // Column 19 joins back to column 0. Indices may name vertices not pushed yet, as
            // nothing is drawn until all 200 exist.
            int next = (i + 1) % 20;
            int up = (j + 1) % 10;
            for (int corner : {i * 10 + j, i * 10 + up, next * 10 + up, i * 10 + j, next * 10 + up, next * 10 + j})
                indices.push_back(uint16_t(corner));
        }
    }
}

void DrawDirectly(const std::vector<gfx::Vertex3D>& lines, const std::vector<gfx::Vertex3D>& sphere,
                  const std::vector<uint16_t>& indices)
{
    gfx::SetRenderState(gfx::RenderState::VertexAlpha, true);
    gfx::Im3D::Transform(lines.data(), int(lines.size()), nullptr, 0);
    gfx::Im3D::RenderPrimitive(gfx::Primitive::LineList);
    gfx::Im3D::End();
    // Depth testing goes off only after the lines are drawn, so the sphere alone ignores depth.
    gfx::SetRenderState(gfx::RenderState::ZTest, false);
    gfx::SetRenderState(gfx::RenderState::ZWrite, false);
    gfx::Im3D::Transform(sphere.data(), int(sphere.size()), nullptr, 0);
    gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, indices.data(), int(indices.size()));
    gfx::Im3D::End();
    // Render states outlast the draw calls, so they are reset before the next iteration's rain.
    gfx::ResetRenderStates();
}

// Each iteration updates and draws the rain once, and draws the same line list and sphere through the
// kit directly once, each waited for; the counters give both times and the rain's cost as their ratio.
void RainAgainstTheKitDirectly(benchmark::State& state)
{
    if (!gfx::Engine::Initialise(32 << 20) || !gfx::Engine::Open(nullptr) || !gfx::Engine::Start()) {
        state.SkipWithError("the graphics kit did not start");
        return;
    }
    {
        BenchCamera view(SIZE);
        gfx::Camera& camera = view.Get();
        Rain rain;
        // A copy of the positions before the first update: the rain moves on, these lines do not.
        std::vector<gfx::Vertex3D> lines = StreakLines();
        std::vector<gfx::Vertex3D> sphere;
        std::vector<uint16_t> indices;
        CloudSphere(sphere, indices);
        using Clock = std::chrono::steady_clock;
        double rainSeconds = 0.0;
        double kitSeconds = 0.0;
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            camera.Clear({0, 0, 0, 255}, gfx::CLEAR_IMAGE | gfx::CLEAR_DEPTH);
            camera.BeginUpdate();
            rain.Update(1.0f / 60.0f);
            rain.Render();
            camera.EndUpdate();
            // OpenGL queues its work. Without this wait the clock would miss unfinished drawing,
            // which would then be charged to the other path.
            glFinish();
            Clock::time_point middle = Clock::now();
            camera.Clear({0, 0, 0, 255}, gfx::CLEAR_IMAGE | gfx::CLEAR_DEPTH);
            camera.BeginUpdate();
            DrawDirectly(lines, sphere, indices);
            camera.EndUpdate();
            glFinish();
            Clock::time_point end = Clock::now();
            rainSeconds += std::chrono::duration<double>(middle - start).count();
            kitSeconds += std::chrono::duration<double>(end - middle).count();
        }
        double frames = double(state.iterations());
        state.counters["rain_ms"] = rainSeconds * 1000.0 / frames;
        state.counters["kit_ms"] = kitSeconds * 1000.0 / frames;
        state.counters["rain_over_kit"] = kitSeconds > 0.0 ? rainSeconds / kitSeconds : 0.0;
    }
    gfx::Engine::Stop();
    gfx::Engine::Close();
    gfx::Engine::Terminate();
}

} // namespace

BENCHMARK(RainAgainstTheKitDirectly)->Unit(benchmark::kMillisecond);
