/*
 * Records the draws the kit makes for a frame and replays them through plain OpenGL with two small
 * shaders. Between Record and Stop a static callback hands each draw to Add, which stores a Call
 * and either copies its vertices and indices into per-frame arrays or keeps them in device buffers
 * under the batch's cache key. Draw ends the recording, uploads the arrays, replays the calls in
 * recorded order and copies the picture to the window. A GL context must be current from
 * construction to destruction, as recording itself creates buffers. The copies last until the next
 * Record, the cached buffers until destruction.
 */
#include "bench/BareGlFrame.h"

#include "bench/BenchKit.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{

// Attribute locations 0 and 2, here and in the 2D shader, are the ones PointAttributes enables;
// change them together.
const char* const VERTEX_SOURCE_3D = "#version 330 core\n"
                                     "layout(location = 0) in vec3 position;\n"
                                     "layout(location = 2) in vec2 uv;\n"
                                     "uniform mat4 modelToClip;\n"
                                     "out vec2 texel;\n"
                                     "void main() {\n"
                                     "    texel = uv;\n"
                                     "    gl_Position = modelToClip * vec4(position, 1.0);\n"
                                     "}\n";
// Pixels from the top-left, which is row 0 of the framebuffer and -1 on the device.
const char* const VERTEX_SOURCE_2D =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 2) in vec2 uv;\n"
    "uniform vec2 targetSize;\n"
    "out vec2 texel;\n"
    "void main() {\n"
    "    texel = uv;\n"
    "    gl_Position = vec4(2.0 * position.xy / targetSize - 1.0, 2.0 * position.z - 1.0, 1.0);\n"
    "}\n";
const char* const FRAGMENT_SOURCE = "#version 330 core\n"
                                    "in vec2 texel;\n"
                                    "uniform sampler2D image;\n"
                                    "out vec4 pixel;\n"
                                    "void main() { pixel = texture(image, texel); }\n";

// The recorder's callback gets no user pointer, so OnDraw finds its object here. One object
// records at a time: if a second calls Record it takes over, and Stop on the first then does
// nothing.
BareGlFrame* recording = nullptr;

size_t VertexSize(bool screenSpace)
{
    return screenSpace ? sizeof(gfx::Vertex2D) : sizeof(gfx::Vertex3D);
}

// Captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so that must be bound
// first. The draw's offset goes into the pointers themselves, which lets its indices count from
// its own first vertex.
void PointAttributes(bool screenSpace, size_t offset)
{
    GLsizei stride = GLsizei(VertexSize(screenSpace));
    size_t uv = screenSpace ? offsetof(gfx::Vertex2D, u) : offsetof(gfx::Vertex3D, u);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + uv));
}

} // namespace

BareGlFrame::BareGlFrame(int width, int height) : width(width), height(height)
{
    programs[0] = LinkGlProgram(VERTEX_SOURCE_3D, FRAGMENT_SOURCE);
    programs[1] = LinkGlProgram(VERTEX_SOURCE_2D, FRAGMENT_SOURCE);
    modelToClipLocation = glGetUniformLocation(programs[0], "modelToClip");
    targetSizeLocation = glGetUniformLocation(programs[1], "targetSize");
    // The kit's default filter: linear, no mipmaps.
    glGenSamplers(1, &sampler);
    // The white texture has a single level, and a texture's own default minifying filter expects
    // mipmaps. This sampler overrides it, without which that texture would be incomplete.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const uint32_t texel = 0xFFFFFFFF;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, streamBuffers);
    CreateFramebuffer();
}

BareGlFrame::~BareGlFrame()
{
    // Detaches the callback first, or the kit's next draw would reach a destroyed object. If
    // another object is recording, its recording goes on.
    Stop();
    for (auto& [key, entry] : cache) {
        // An entry whose vertices were copied but not yet uploaded still has buffer name 0, which
        // glDeleteBuffers ignores.
        glDeleteBuffers(1, &entry.vertexBuffer);
        glDeleteBuffers(GLsizei(entry.indexBuffers.size()), entry.indexBuffers.data());
    }
    glDeleteBuffers(2, streamBuffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &white);
    glDeleteSamplers(1, &sampler);
    glDeleteProgram(programs[0]);
    glDeleteProgram(programs[1]);
}

void BareGlFrame::CreateFramebuffer()
{
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BareGlFrame::Record()
{
    // Must advance before the first draw arrives, since KeepCached compares it with copiedFrame.
    // The first recorded frame is 1, so the initial copiedFrame of -1 matches none.
    frameNumber++;
    calls.clear();
    vertexBytes.clear();
    indices.clear();
    // Set before the callback is installed, and cleared in Stop after the callback is removed,
    // because OnDraw uses the pointer unchecked.
    recording = this;
    gfx::Renderer::SetDrawEverything(true);
    gfx::DrawRecorder::Set(OnDraw);
}

void BareGlFrame::Stop()
{
    if (recording != this)
        return;
    gfx::DrawRecorder::Set(nullptr);
    gfx::Renderer::SetDrawEverything(false);
    recording = nullptr;
}

void BareGlFrame::OnDraw(const gfx::DrawRecorder::Draw& drawn)
{
    recording->Add(drawn);
}

void BareGlFrame::Add(const gfx::DrawRecorder::Draw& drawn)
{
    const gfx::Renderer::Batch& batch = *drawn.batch;
    Call call;
    call.screenSpace = batch.screenSpace;
    call.lines = batch.primitive == gfx::Primitive::LineList;
    // Copied by value because the replay happens after the kit's draw has returned. Without a
    // matrix the call keeps zeros, which DrawCall does not upload for screen-space draws.
    if (drawn.modelToClip)
        std::copy(drawn.modelToClip, drawn.modelToClip + 16, call.modelToClip);
    call.texture = drawn.texture ? drawn.texture : white;
    call.blended = drawn.blended;
    call.depthTest = drawn.depthTest;
    call.depthWrite = drawn.depthWrite;
    call.cullMode = drawn.cullMode;
    call.vertexCount = batch.vertexCount;
    // A count of 0 is how DrawCall recognises a draw without indices.
    call.indexCount = batch.indices ? batch.indexCount : 0;
    if (batch.cacheKey)
        KeepCached(call, drawn);
    else
        CopyStreamed(call, drawn);
    calls.push_back(call);
}

// Vertices that keep their version from one frame to the next go to the device once, as the kit keeps them. A
// new version (a pose, drawn once) is copied once for all the parts drawn with it in this frame.
void BareGlFrame::KeepCached(Call& call, const gfx::DrawRecorder::Draw& drawn)
{
    const gfx::Renderer::Batch& batch = *drawn.batch;
    // An unseen key gets a new entry here, with null vertices and a count of 0, so any batch that
    // has vertices counts as changed.
    Cached& entry = cache[batch.cacheKey];
    bool changed = entry.version != batch.cacheVersion || entry.vertices != batch.vertices ||
                   entry.vertexCount != batch.vertexCount;
    // Leaves the device buffer alone, so calls recorded earlier in this frame under the same key
    // still replay the old vertices from it.
    if (changed) {
        entry.version = batch.cacheVersion;
        entry.vertices = batch.vertices;
        entry.vertexCount = batch.vertexCount;
        entry.uploaded = false;
        entry.copiedFrame = frameNumber;
        entry.copiedOffset = CopyVertices(batch);
    }
    // Say a version first appears in frame 7: its vertices are copied, and the other parts drawn
    // with it in frame 7 reuse that offset and add only their indices. If it is drawn unchanged in
    // frame 8, it passes this test and is uploaded; in frame 9 the buffer is drawn as it is.
    if (entry.copiedFrame == frameNumber) {
        call.vertexOffset = entry.copiedOffset;
        CopyIndices(call, batch);
        return;
    }
    // Setting the key is what sends DrawCall to the entry's buffers. The copied path above leaves
    // it null although the batch has one.
    call.cacheKey = batch.cacheKey;
    call.cachePart = batch.cachePart;
    if (!entry.vertexBuffer)
        glGenBuffers(1, &entry.vertexBuffer);
    if (!entry.uploaded) {
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(VertexSize(batch.screenSpace) * batch.vertexCount), batch.vertices,
                     GL_STATIC_DRAW);
        entry.uploaded = true;
        // New vertices may come with new indices of the same count, so -1 forces each part to be
        // sent again when next drawn.
        std::fill(entry.indexCounts.begin(), entry.indexCounts.end(), -1);
    }
    if (!batch.indices)
        return;
    // Used directly as an index, so parts must not be negative, and the vectors grow to the
    // highest part seen. With one buffer present, part 3 resizes them to 4 and generates three
    // names from slot 1 on.
    size_t part = size_t(batch.cachePart);
    if (entry.indexBuffers.size() <= part) {
        size_t old = entry.indexBuffers.size();
        entry.indexBuffers.resize(part + 1);
        entry.indexCounts.resize(part + 1, -1);
        glGenBuffers(GLsizei(part + 1 - old), &entry.indexBuffers[old]);
    }
    // Between vertex uploads a part's indices are compared by count alone; different indices of
    // equal count need a new cacheVersion to be noticed.
    if (entry.indexCounts[part] != batch.indexCount) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffers[part]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t) * batch.indexCount), batch.indices,
                     GL_STATIC_DRAW);
        entry.indexCounts[part] = batch.indexCount;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Vertices drawn once are copied: they may not outlive the draw.
void BareGlFrame::CopyStreamed(Call& call, const gfx::DrawRecorder::Draw& drawn)
{
    call.vertexOffset = CopyVertices(*drawn.batch);
    CopyIndices(call, *drawn.batch);
}

// Returns a byte offset, not a pointer, because the array may move as it grows. 2D and 3D vertices
// of different sizes share the array, so the offset cannot be read as a vertex number.
size_t BareGlFrame::CopyVertices(const gfx::Renderer::Batch& batch)
{
    size_t offset = vertexBytes.size();
    const uint8_t* vertices = static_cast<const uint8_t*>(batch.vertices);
    vertexBytes.insert(vertexBytes.end(), vertices, vertices + VertexSize(batch.screenSpace) * batch.vertexCount);
    return offset;
}

// Indices are stored unchanged, relative to their own draw's vertices. That keeps 16 bits enough
// for each draw however many vertices the whole frame holds.
void BareGlFrame::CopyIndices(Call& call, const gfx::Renderer::Batch& batch)
{
    call.indexOffset = indices.size();
    if (batch.indices)
        indices.insert(indices.end(), batch.indices, batch.indices + batch.indexCount);
}

void BareGlFrame::ApplyStates(const Call& call)
{
    if (call.blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // A draw without depth test uses GL_ALWAYS instead of disabling GL_DEPTH_TEST, which would
    // stop its depth writes as well.
    glDepthFunc(call.depthTest ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(call.depthWrite ? GL_TRUE : GL_FALSE);
    if (call.cullMode == intptr_t(gfx::CullMode::None)) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Any mode other than None and Back culls front faces.
        glCullFace(call.cullMode == intptr_t(gfx::CullMode::Back) ? GL_BACK : GL_FRONT);
    }
    glBindTexture(GL_TEXTURE_2D, call.texture);
}

void BareGlFrame::DrawCall(const Call& call)
{
    glUseProgram(programs[call.screenSpace ? 1 : 0]);
    if (!call.screenSpace)
        glUniformMatrix4fv(modelToClipLocation, 1, GL_FALSE, call.modelToClip);
    ApplyStates(call);
    size_t vertexOffset = 0;
    if (call.cacheKey) {
        const Cached& entry = cache[call.cacheKey];
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        if (call.indexCount)
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffers[size_t(call.cachePart)]);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, streamBuffers[0]);
        // Bound again for each copied call, since a cached call before it may have put its own
        // index buffer in the shared vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamBuffers[1]);
        vertexOffset = call.vertexOffset;
    }
    PointAttributes(call.screenSpace, vertexOffset);
    GLenum mode = call.lines ? GL_LINES : GL_TRIANGLES;
    if (call.indexCount) {
        // OpenGL wants bytes here: an indexOffset of 300 becomes 600. A cached part has an index
        // buffer to itself and starts at 0.
        size_t indexOffset = call.cacheKey ? 0 : call.indexOffset * sizeof(uint16_t);
        glDrawElements(mode, call.indexCount, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(indexOffset));
    } else {
        glDrawArrays(mode, 0, call.vertexCount);
    }
    // A list of 36 indices adds 12. Lines add nothing, and triangles that culling drops are still
    // counted.
    if (!call.lines)
        triangles += (call.indexCount ? call.indexCount : call.vertexCount) / 3;
}

// The frame's copies in one upload each, then every draw in the kit's order.
void BareGlFrame::Draw()
{
    // Ends the recording if the caller has not, so the arrays are complete before their upload.
    // They are not emptied here, so a second Draw without Record replays the same list.
    Stop();
    // glClear obeys the scissor and the write masks, and the last replayed call may have left
    // depth writes off. They are reset before BeginGlFrame clears.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    BeginGlFrame(framebuffer, width, height, programs[1]);
    // Needs programs[1] current, as BeginGlFrame leaves it. The value stays with the program, so
    // DrawCall can switch programs without setting it again.
    glUniform2f(targetSizeLocation, float(width), float(height));
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler);
    // Bound before the index buffer below, because that binding is stored in the vertex array.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes.size()), vertexBytes.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STREAM_DRAW);
    triangles = 0;
    for (const Call& call : calls)
        DrawCall(call);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    Show();
}

// As the kit shows a frame: the window cleared, the frame copied in upside down and scaled to the window.
void BareGlFrame::Show()
{
    int windowWidth = 0;
    int windowHeight = 0;
    gfx::Device::GetDrawableSize(windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The swapped destination heights turn the picture over: row 0, the frame's top, lands at
    // windowHeight, the window's top in OpenGL. GL_LINEAR is allowed because only colour is
    // copied; a depth blit would need GL_NEAREST.
    glBlitFramebuffer(0, 0, width, height, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gfx::Device::SwapBuffers();
}
