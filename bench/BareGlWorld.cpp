/*
 * Uploads a world's sectors into static device buffers once and draws those a camera can see,
 * textured and unlit. The constructor links the program, makes the framebuffer and builds one
 * vertex array per sector, in which the attribute layout and index buffer are already stored. Draw
 * then sets the state it depends on, passes the camera as two uniforms and walks the runs of each
 * sector in view. The picture stays in the framebuffer and is not shown in the window. Texture
 * names are borrowed from the world's rasters, so these must still exist when Draw runs.
 */
#include "bench/BareGlWorld.h"

#include "bench/BenchKit.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/World.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace
{

// The clip w is the camera-space z, so the device's division by w gives the perspective. Locations
// 0 and 1 must match the attributes set in Upload.
const char* const VERTEX_SOURCE =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 1) in vec2 uv;\n"
    "uniform mat4 toCamera;\n"
    "uniform vec4 projection;\n"
    "out vec2 texel;\n"
    "void main() {\n"
    "    texel = uv;\n"
    "    vec4 c = toCamera * vec4(position, 1.0);\n"
    "    gl_Position = vec4(c.xy * projection.xy, c.z * projection.z + projection.w, c.z);\n"
    "}\n";
const char* const FRAGMENT_SOURCE = "#version 330 core\n"
                                    "in vec2 texel;\n"
                                    "uniform sampler2D image;\n"
                                    "out vec4 pixel;\n"
                                    "void main() { pixel = texture(image, texel); }\n";

// Gives 0 if the material, its texture or its raster is missing. Such a run is still drawn, with
// the default texture bound.
unsigned TextureOf(const gfx::Material* material)
{
    const gfx::Texture* texture = material ? material->GetTexture() : nullptr;
    const gfx::Raster* raster = texture ? texture->GetRaster() : nullptr;
    return raster ? raster->GetTexture() : 0;
}

} // namespace

BareGlWorld::BareGlWorld(const gfx::World& world, int width, int height) : width(width), height(height)
{
    program = LinkGlProgram(VERTEX_SOURCE, FRAGMENT_SOURCE);
    toCameraLocation = glGetUniformLocation(program, "toCamera");
    projectionLocation = glGetUniformLocation(program, "projection");
    // The kit's default filter: linear, no mipmaps.
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CreateFramebuffer();
    Upload(world);
}

BareGlWorld::~BareGlWorld()
{
    // The runs' textures are left alone, as they belong to the world's rasters.
    for (Sector& sector : sectors) {
        glDeleteBuffers(2, sector.buffers);
        glDeleteVertexArrays(1, &sector.vertexArray);
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteSamplers(1, &sampler);
    glDeleteProgram(program);
}

void BareGlWorld::CreateFramebuffer()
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

// One vertex buffer per sector, and one index buffer holding its material runs one after the other.
void BareGlWorld::Upload(const gfx::World& world)
{
    for (const gfx::WorldSector& source : world.GetSectors()) {
        if (source.vertices.empty())
            continue;
        Sector sector;
        sector.centre = (source.box.minimum + source.box.maximum) * 0.5f;
        // The distance from centre to corner, so the sphere encloses the box. A box from (0, 0, 0)
        // to (4, 4, 2) has centre (2, 2, 1) and radius 3.
        sector.radius = Length(source.box.maximum - sector.centre);
        std::vector<uint16_t> indices;
        for (const gfx::MaterialRun& run : source.runs) {
            // The run starts where the indices gathered so far end, so it is recorded before its
            // own are appended. Runs of 30 and 12 indices get first 0 and 30. The values need no
            // shift, because all runs share the sector's vertices.
            sector.runs.push_back(
                {TextureOf(world.GetMaterial(run.material)), int(indices.size()), int(run.indices.size())});
            indices.insert(indices.end(), run.indices.begin(), run.indices.end());
        }
        glGenVertexArrays(1, &sector.vertexArray);
        glGenBuffers(2, sector.buffers);
        // Bound before the buffers, so that the index buffer binding and the attribute pointers
        // are stored in it. Draw then needs only this one bind per sector.
        glBindVertexArray(sector.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, sector.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(source.vertices.size() * sizeof(gfx::Vertex3D)),
                     source.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sector.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gfx::Vertex3D), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(gfx::Vertex3D),
                              reinterpret_cast<void*>(offsetof(gfx::Vertex3D, u)));
        glBindVertexArray(0);
        // Sector has no destructor that deletes its GL names, so the moved-from local can go out
        // of scope without harm to the buffers.
        sectors.push_back(std::move(sector));
    }
}

// Camera space to clip space as the kit maps it: x along right goes to the left of the view, y along up to
// the top, which is the raster's row 0 and -1 on the device.
void BareGlWorld::ApplyCamera(const gfx::Camera& camera)
{
    gfx::Matrix m = camera.GetWorldToCamera();
    // OpenGL reads this by columns: right, up, at and pos become the four columns, so a point maps
    // to x * right + y * up + z * at + pos.
    const float toCamera[16] = {m.right.x, m.right.y, m.right.z, 0.0f, m.up.x,  m.up.y,  m.up.z,  0.0f,
                                m.at.x,    m.at.y,    m.at.z,    0.0f, m.pos.x, m.pos.y, m.pos.z, 1.0f};
    float nearClip = camera.GetDrawNearClip();
    float farClip = camera.GetDrawFarClip();
    glUniformMatrix4fv(toCameraLocation, 1, GL_FALSE, toCamera);
    // Depth runs from -1 at the near plane to 1 at the far one. With near 1 and far 3 the last two
    // terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The two distances
    // must differ.
    glUniform4f(projectionLocation, -1.0f / camera.GetViewWindowX(), -1.0f / camera.GetViewWindowY(),
                (farClip + nearClip) / (farClip - nearClip), -2.0f * farClip * nearClip / (farClip - nearClip));
}

void BareGlWorld::Draw(const gfx::Camera& camera)
{
    // Whatever the game's frame left set.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // The write masks and the scissor also limit glClear, so they are reset before BeginGlFrame.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    BeginGlFrame(framebuffer, width, height, program);
    // Sets uniforms of the current program, so it has to follow BeginGlFrame.
    ApplyCamera(camera);
    glActiveTexture(GL_TEXTURE0);
    // Overrides the filters stored in the kit's textures without changing them, and is unbound at
    // the end so later draws get their own again.
    glBindSampler(0, sampler);
    for (const Sector& sector : sectors) {
        // Only a sphere wholly outside is skipped; a sector partly in view is drawn whole.
        if (camera.TestSphere(sector.centre, sector.radius) == gfx::FrustumTest::Outside)
            continue;
        glBindVertexArray(sector.vertexArray);
        for (const Run& run : sector.runs) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(size_t(run.first) * sizeof(uint16_t)));
        }
    }
    // Otherwise a later index buffer bind elsewhere would replace the one stored in the last
    // sector's vertex array.
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
