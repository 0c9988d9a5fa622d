/*
 * Measures what the graphics kit adds to the cost of drawing 4000 textured triangles, by drawing
 * the same vertices through immediate mode and through a minimal OpenGL path. MakeScene supplies
 * one vertex array for both, and RawGlScene borrows the kit's texture and framebuffer, so sampling
 * and target match. The texture state is set once before the loop and stays in force for every kit
 * frame. All kit objects live in an inner scope that ends before the engine stops.
 */
#include "bench/BenchKit.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

constexpr int SIZE = 512;
constexpr int TRIANGLES = 4000;

// A fixed scene: a grid of small textured triangles facing a camera at the origin that looks along +z.
std::vector<gfx::Vertex3D> MakeScene()
{
    std::vector<gfx::Vertex3D> vertices;
    for (int i = 0; i < TRIANGLES; ++i) {
        // Eighty triangles a row make 50 rows, with i / 80 an integer division. For i = 163 the
        // column is 3, the row 2 and i % 7 is 2, giving x = -0.925, y = -0.92 and z = 2.2.
        float x = float(i % 80) / 40.0f - 1.0f;
        float y = float(i / 80) / 25.0f - 1.0f;
        float z = 2.0f + float(i % 7) * 0.1f;
        const float corners[3][2] = {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.0f, 0.05f}};
        for (const auto& corner : corners) {
            gfx::Vertex3D vertex;
            vertex.position = {x + corner[0], y + corner[1], z};
            vertex.colour = 0xffffffff;
            // A corner offset of 0.05 times 20 is 1, so every triangle spans the texture from 0 to
            // 1.
            vertex.u = corner[0] * 20.0f;
            vertex.v = corner[1] * 20.0f;
            vertices.push_back(vertex);
        }
    }
    return vertices;
}

// The same scene through bare OpenGL: one program, one streamed vertex buffer, the kit's texture.
class RawGlScene
{
public:
    // The texture and framebuffer are borrowed: the destructor deletes only the program, vertex
    // array and buffer made here. An OpenGL context must be current for both.
    RawGlScene(unsigned texture, unsigned framebuffer) : texture(texture), framebuffer(framebuffer)
    {
        // The shader divides by z itself and leaves w at 1, so texture coordinates are
        // interpolated without perspective. That is exact here because the three corners of a
        // triangle share one z. The point (0.5, 0.2, 2.0) lands at (-0.25, 0.1) with depth 0.02.
        const char* vertexSource = "#version 330 core\n"
                                   "layout(location = 0) in vec3 position;\n"
                                   "layout(location = 1) in vec2 uv;\n"
                                   "out vec2 texel;\n"
                                   "void main() {\n"
                                   "    texel = uv;\n"
                                   "    gl_Position = vec4(-position.x / position.z, position.y / position.z, "
                                   "position.z * 0.01, 1.0);\n"
                                   "}\n";
        const char* fragmentSource = "#version 330 core\n"
                                     "in vec2 texel;\n"
                                     "uniform sampler2D image;\n"
                                     "out vec4 colour;\n"
                                     "void main() { colour = texture(image, texel); }\n";
        program = LinkGlProgram(vertexSource, fragmentSource);
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &buffer);
    }

    ~RawGlScene()
    {
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }

    void Draw(const std::vector<gfx::Vertex3D>& vertices)
    {
        BeginGlFrame(framebuffer, SIZE, SIZE, program);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vertexArray);
        // The buffer must be bound before the attribute pointers are set, since each pointer
        // records the buffer bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Streamed every frame, as immediate mode does.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(gfx::Vertex3D)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        // The stride is the whole vertex, so normal and colour are skipped. The null offset relies
        // on position being the first member, and the two-float read at u relies on v following
        // it.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gfx::Vertex3D), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(gfx::Vertex3D),
                              reinterpret_cast<void*>(offsetof(gfx::Vertex3D, u)));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        glBindVertexArray(0);
    }

private:
    unsigned texture;
    unsigned framebuffer;
    unsigned program = 0;
    unsigned vertexArray = 0;
    unsigned buffer = 0;
};

// Relies on the caller having set the texture state. The immediate mode calls have to fall between
// BeginUpdate and EndUpdate, which bracket the camera's drawing.
void DrawThroughKit(gfx::Camera& camera, const std::vector<gfx::Vertex3D>& vertices)
{
    camera.Clear({0, 0, 0, 255}, gfx::CLEAR_IMAGE | gfx::CLEAR_DEPTH);
    camera.BeginUpdate();
    gfx::Im3D::Transform(vertices.data(), int(vertices.size()), nullptr, 0);
    gfx::Im3D::RenderPrimitive(gfx::Primitive::TriangleList);
    gfx::Im3D::End();
    camera.EndUpdate();
}

// Each iteration draws the scene once through the kit and once through bare OpenGL, each waited for;
// the counters give the time per frame of both and the kit's overhead as their ratio.
void KitOverheadOnTexturedTriangles(benchmark::State& state)
{
    if (!gfx::Engine::Initialise(32 << 20) || !gfx::Engine::Open(nullptr) || !gfx::Engine::Start()) {
        state.SkipWithError("the graphics kit did not start");
        return;
    }
    {
        std::unique_ptr<gfx::Raster> texture(gfx::Raster::Create(64, 64, 32, gfx::RasterType::Texture));
        std::unique_ptr<gfx::Image> checks(gfx::Image::Create(64, 64, 32));
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Squares of 8 by 8 pixels: (0, 0) gives an even sum and shade 64, (8, 0) an odd
                // one and 255.
                uint8_t shade = ((x / 8 + y / 8) % 2) ? 255 : 64;
                checks->SetPixel(x, y, {shade, shade, shade, 255});
            }
        }
        texture->SetFromImage(*checks);
        BenchCamera view(SIZE);
        gfx::Camera& camera = view.Get();
        gfx::Raster* frameBuffer = view.GetFrameBuffer();
        gfx::SetRenderState(gfx::RenderState::TextureRaster, gfx::StateOf(texture.get()));

        std::vector<gfx::Vertex3D> scene = MakeScene();
        RawGlScene raw(texture->GetTexture(), frameBuffer->GetFramebuffer());
        using Clock = std::chrono::steady_clock;
        double kitSeconds = 0.0;
        double rawSeconds = 0.0;
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            DrawThroughKit(camera, scene);
            // Waits for the kit's drawing to finish, so that its time does not run into the bare
            // path's.
            glFinish();
            Clock::time_point middle = Clock::now();
            raw.Draw(scene);
            glFinish();
            Clock::time_point end = Clock::now();
            kitSeconds += std::chrono::duration<double>(middle - start).count();
            rawSeconds += std::chrono::duration<double>(end - middle).count();
        }
        // The library's own time covers both paths together, so the separate averages are reported
        // as counters: 0.5 seconds over 250 iterations is 2 ms.
        double frames = double(state.iterations());
        state.counters["kit_ms"] = kitSeconds * 1000.0 / frames;
        state.counters["gl_ms"] = rawSeconds * 1000.0 / frames;
        state.counters["kit_over_gl"] = rawSeconds > 0.0 ? kitSeconds / rawSeconds : 0.0;
        // Done while the texture still exists, so the render state does not go on naming a
        // destroyed raster.
        gfx::ResetRenderStates();
    }
    gfx::Engine::Stop();
    gfx::Engine::Close();
    gfx::Engine::Terminate();
}

} // namespace

BENCHMARK(KitOverheadOnTexturedTriangles)->Unit(benchmark::kMillisecond);
