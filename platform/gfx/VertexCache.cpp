/*
 * Keeps vertex and index buffers on the device and binds the right ones for a draw. A batch
 * without a cache key goes through one shared set, refilled at each draw; a batch with a key gets
 * an entry whose buffers are refilled only when their recorded version differs from the batch's.
 * Create makes the shared set before the first draw without a key, and Destroy frees it together
 * with the entries. An entry lives until Forget or Destroy, so an owner forgets its key before the
 * address can serve other vertices.
 */
#include "platform/gfx/VertexCache.h"

#include "platform/gfx/Engine.h"
#include "platform/gfx/Renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <map>
#include <vector>

namespace gfx::VertexCache
{
namespace
{

// The device copy of a key's vertices and of their index lists, one per part.
struct CachedVertices {
    GLuint vertexBuffer = 0;
    // The attributes pointed at the vertex buffer once: pointing them again at every draw costs the
    // device a new vertex layout.
    GLuint vertexArray = 0;
    // -1 stands for not uploaded, so batch versions must differ from it.
    int version = -1;
    std::vector<GLuint> indexBuffers;
    // As long as indexBuffers; a part keeps its old version until it is next bound.
    std::vector<int> indexVersions;
};

std::map<const void*, CachedVertices> cache;

// OpenGL ignores the name 0 here, so an entry without a vertex array can go too.
void Delete(CachedVertices& entry)
{
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(GLsizei(entry.indexBuffers.size()), entry.indexBuffers.data());
}

// For the vertices and indices drawn once.
GLuint vertexArray = 0;
GLuint vertexBuffer = 0;
GLuint indexBuffer = 0;

// Points the attributes at the bound vertex buffer.
void PointAttributes(bool screenSpace)
{
    GLsizei stride = screenSpace ? sizeof(Vertex2D) : sizeof(Vertex3D);
    size_t colourAt = screenSpace ? offsetof(Vertex2D, colour) : offsetof(Vertex3D, colour);
    size_t uvAt = screenSpace ? offsetof(Vertex2D, u) : offsetof(Vertex3D, u);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // The packed ARGB word lies in memory as blue, green, red, alpha.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(colourAt));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvAt));
    // Screen vertices carry no normal, so the shader reads the constant (0, 0, 1) instead.
    if (screenSpace) {
        glDisableVertexAttribArray(3);
        glVertexAttrib3f(3, 0.0f, 0.0f, 1.0f);
    } else {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, normal)));
    }
}

void Upload(GLenum target, GLuint buffer, size_t bytes, const void* data, GLenum usage)
{
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), data, usage);
    ++Engine::Counters().vertexBufferSwitches;
}

} // namespace

void Bind(const Renderer::Batch& batch)
{
    size_t vertexBytes = (batch.screenSpace ? sizeof(Vertex2D) : sizeof(Vertex3D)) * batch.vertexCount;
    size_t indexBytes = sizeof(uint16_t) * batch.indexCount;
    if (!batch.cacheKey) {
        // Bound before the index buffer, because the element buffer binding is stored in the bound
        // vertex array; the other order would change another batch's.
        glBindVertexArray(vertexArray);
        Upload(GL_ARRAY_BUFFER, vertexBuffer, vertexBytes, batch.vertices, GL_STREAM_DRAW);
        if (batch.indices) {
            Upload(GL_ELEMENT_ARRAY_BUFFER, indexBuffer, indexBytes, batch.indices, GL_STREAM_DRAW);
        }
        // The shared set serves both vertex layouts, so its attributes are pointed again at each
        // draw.
        PointAttributes(batch.screenSpace);
        return;
    }
    CachedVertices& entry = cache[batch.cacheKey];
    if (!entry.vertexBuffer) {
        glGenBuffers(1, &entry.vertexBuffer);
    }
    if (entry.version != batch.cacheVersion) {
        Upload(GL_ARRAY_BUFFER, entry.vertexBuffer, vertexBytes, batch.vertices, GL_STATIC_DRAW);
        entry.version = batch.cacheVersion;
    }
    if (entry.vertexArray) {
        glBindVertexArray(entry.vertexArray);
    } else {
        glGenVertexArrays(1, &entry.vertexArray);
        glBindVertexArray(entry.vertexArray);
        // The pointers capture the buffer bound at that moment, so it is bound here whether or not
        // an upload has just done so.
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        PointAttributes(batch.screenSpace);
    }
    if (!batch.indices) {
        return;
    }
    size_t part = size_t(batch.cachePart);
    if (entry.indexBuffers.size() <= part) {
        size_t old = entry.indexBuffers.size();
        entry.indexBuffers.resize(part + 1);
        // With one buffer held, part 3 grows both lists to 4 and makes three buffers from index 1
        // on; version -1 forces their first upload.
        entry.indexVersions.resize(part + 1, -1);
        glGenBuffers(GLsizei(part + 1 - old), &entry.indexBuffers[old]);
    }
    if (entry.indexVersions[part] != batch.cacheVersion) {
        Upload(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffers[part], indexBytes, batch.indices, GL_STATIC_DRAW);
        entry.indexVersions[part] = batch.cacheVersion;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffers[part]);
}

bool HoldsIndices(const Renderer::Batch& batch)
{
    if (!batch.cacheKey) {
        return false;
    }
    // Uses find, since operator[] would add an entry just for asking.
    auto found = cache.find(batch.cacheKey);
    if (found == cache.end() || found->second.version != batch.cacheVersion) {
        return false;
    }
    const CachedVertices& entry = found->second;
    size_t part = size_t(batch.cachePart);
    return part < entry.indexVersions.size() && entry.indexVersions[part] == batch.cacheVersion;
}

void Create()
{
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
}

void Destroy()
{
    for (auto& [key, entry] : cache) {
        Delete(entry);
    }
    cache.clear();
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    vertexBuffer = indexBuffer = vertexArray = 0;
}

void Forget(const void* cacheKey)
{
    auto found = cache.find(cacheKey);
    if (found == cache.end()) {
        return;
    }
    Delete(found->second);
    cache.erase(found);
}

} // namespace gfx::VertexCache
