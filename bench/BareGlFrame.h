#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace gfx::Renderer
{
struct Batch;
}
namespace gfx::DrawRecorder
{
struct Draw;
}

// The floor that a frame of the kit is measured against: the frame's naive draw list, drawn through bare OpenGL.
// While it records, the kit draws everything (Renderer::SetDrawEverything), with none of the work it saves (every
// sector in view whole in its stored order, the models hidden behind the walls posed and drawn, the sky where it
// was drawn, each 2D draw on its own, every face of a closed part), and shows it each draw call as it makes it. It
// draws them again with a minimal shader: each draw's texture alone (a white texel without one), its blending, depth
// and culling, no lighting, fog, alpha test or material, into a framebuffer of its own with the frame's size, and shows
// it in the window as the kit does.
class BareGlFrame
{
public:
    BareGlFrame(int width, int height);
    ~BareGlFrame();
    BareGlFrame(const BareGlFrame&) = delete;
    BareGlFrame& operator=(const BareGlFrame&) = delete;

    // Forgets the last frame's draws and records the kit's draw calls until Stop.
    void Record();
    void Stop();
    void Draw();

    int GetTriangleCount() const { return triangles; }

private:
    // Where a draw's vertices and indices lie: a buffer kept per cache key, or this frame's copies.
    struct Call {
        bool screenSpace = false;
        bool lines = false;
        float modelToClip[16] = {};
        unsigned texture = 0;
        bool blended = false;
        bool depthTest = true;
        bool depthWrite = true;
        intptr_t cullMode = 0;
        const void* cacheKey = nullptr;
        int cachePart = 0;
        size_t vertexOffset = 0; // bytes into the frame's vertex copies
        int vertexCount = 0;
        size_t indexOffset = 0; // indices into the frame's index copies
        int indexCount = 0;
    };
    struct Cached {
        unsigned vertexBuffer = 0;
        int version = -1;
        const void* vertices = nullptr;
        int vertexCount = 0;
        bool uploaded = false;
        int copiedFrame = -1; // the frame whose copies hold this version
        size_t copiedOffset = 0;
        std::vector<unsigned> indexBuffers;
        std::vector<int> indexCounts;
    };

    static void OnDraw(const gfx::DrawRecorder::Draw& drawn);
    void Add(const gfx::DrawRecorder::Draw& drawn);
    void KeepCached(Call& call, const gfx::DrawRecorder::Draw& drawn);
    void CopyStreamed(Call& call, const gfx::DrawRecorder::Draw& drawn);
    size_t CopyVertices(const gfx::Renderer::Batch& batch);
    void CopyIndices(Call& call, const gfx::Renderer::Batch& batch);
    void CreateFramebuffer();
    void ApplyStates(const Call& call);
    void DrawCall(const Call& call);
    void Show();

    int width;
    int height;
    unsigned programs[2] = {0, 0}; // 3D, screen space
    int modelToClipLocation = -1;
    int targetSizeLocation = -1;
    unsigned sampler = 0;
    unsigned white = 0;
    unsigned framebuffer = 0;
    unsigned renderbuffers[2] = {0, 0};
    unsigned vertexArray = 0;
    unsigned streamBuffers[2] = {0, 0};
    std::vector<Call> calls;
    std::vector<uint8_t> vertexBytes;
    std::vector<uint16_t> indices;
    std::map<const void*, Cached> cache;
    int triangles = 0;
    int frameNumber = 0;
};
