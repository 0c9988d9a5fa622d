/*
 * Assembles a small outdoor scene from generated quads and textures, draws it in one camera
 * update, saves the picture and checks a few of its pixels. Quads are appended to plain vertex and
 * triangle lists, which then go into a world sector or into a geometry wrapped in a clump.
 * Generated textures travel through files, so the image search path must be set before the first
 * one is made. The alpha test is switched on last, just for the tree.
 */
#include "tests/BuildPaths.h"
#include "tests/platform/GfxSceneSupport.h"
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/World.h"

#include <cmath>
#include <string>

namespace gfxtest
{
namespace
{

using gfx::Rgba;
using gfx::Vector;

gfx::Vertex3D Corner(const Vector& position, const Vector& normal, float u, float v, uint32_t prelit)
{
    gfx::Vertex3D vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.u = u;
    vertex.v = v;
    vertex.colour = prelit;
    return vertex;
}

// A quad from corner a along the edges ab and ad, appended with its two triangles.
void AddQuad(std::vector<gfx::Vertex3D>& vertices, std::vector<gfx::GeometryTriangle>& triangles, const Vector& a,
             const Vector& ab, const Vector& ad, float uvScale, uint32_t prelit)
{
    // The order of the edges decides which way the quad faces: the ground's ab along +x and ad
    // along +z give a normal of +y. Swapping ab and ad turns the normal round.
    Vector normal = Normalize(Cross(ad, ab));
    // Taken before the new corners are appended, so the triangles refer to this quad's own four
    // vertices; the second quad in a list starts at 4. The index is 16 bits wide, so a list must
    // not grow past what that can number.
    uint16_t first = uint16_t(vertices.size());
    // u runs from 0 to uvScale along ab and v does the same along ad.
    vertices.push_back(Corner(a, normal, 0.0f, 0.0f, prelit));
    vertices.push_back(Corner(a + ab, normal, uvScale, 0.0f, prelit));
    vertices.push_back(Corner(a + ab + ad, normal, uvScale, uvScale, prelit));
    vertices.push_back(Corner(a + ad, normal, 0.0f, uvScale, prelit));
    std::vector<gfx::GeometryTriangle> quad = SquareTriangles(first);
    triangles.insert(triangles.end(), quad.begin(), quad.end());
}

// Writes the generated image to a file and loads it back by its bare name, so folder must be on
// the image search path. Folder and name are joined with nothing between them, so folder has to
// end in a separator. The caller releases the returned texture once a material has been given it.
gfx::Texture* MakeTexture(const std::string& folder, const char* name, int size, Rgba (*texel)(int x, int y, int size))
{
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(size, size, 32));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image->SetPixel(x, y, texel(x, y, size));
        }
    }
    EXPECT_TRUE(image->Write((folder + name).c_str()));
    return gfx::Texture::Read(name, nullptr);
}

// A checkerboard of two greens. The size goes unused but is needed to match MakeTexture's function
// pointer.
Rgba Grass(int x, int y, int)
{
    return (x + y) % 2 ? Rgba{70, 150, 60, 255} : Rgba{90, 170, 70, 255};
}

Rgba Crown(int x, int y, int size)
{
    // The half texel centres the shape between texels: at size 32, dx runs evenly from -15.5 to
    // 15.5.
    float dx = x - size / 2.0f + 0.5f;
    float dy = y - size / 2.0f + 0.5f;
    // At size 32 the disc has a radius of about 15 texels, and the trunk is columns 15 and 16 from
    // the middle down to the bottom row.
    bool inside = dx * dx + dy * dy < size * size / 4.5f || (std::fabs(dx) < 1.5f && dy > 0.0f);
    // From row 20 down (dy above 4) the texels are brown, the lower disc included. Outside the
    // shape alpha is 0, which the alpha test later rejects.
    return inside ? Rgba{uint8_t(dy > 4 ? 110 : 30), uint8_t(dy > 4 ? 70 : 120), 30, 255} : Rgba{0, 0, 0, 0};
}

// Uses up the caller's reference to the geometry, which is released once the atomic has been made
// with it. The geometry must be filled in beforehand, and the caller owns the returned clump.
gfx::Clump* MakeClump(gfx::Geometry* geometry)
{
    gfx::Clump* clump = new gfx::Clump();
    clump->SetFrame(new gfx::Frame());
    geometry->Unlock();
    clump->AddAtomic(new gfx::Atomic(clump->GetFrame(), geometry));
    geometry->Release();
    return clump;
}

// Ground, a box building, a tree cut out by the alpha test, a skinned bar mid-bend, fog and a sun,
// drawn at 800 x 600 and written as "gfx_scene.png" in the build folder for a person to look at.
TEST_F(GfxTest, ASmallSceneDrawsLitFoggedAndCutOut)
{
    std::string folder = TempFolder("picture");
    gfx::Image::SetSearchPath(folder.c_str());
    std::unique_ptr<gfx::Raster> picture(gfx::Raster::Create(800, 600, 32, gfx::RasterType::Camera));
    std::unique_ptr<gfx::Raster> depth(gfx::Raster::Create(800, 600, 24, gfx::RasterType::ZBuffer));
    camera.SetFrameBuffer(picture.get());
    camera.SetZBuffer(depth.get());
    // The window has the same 4 to 3 ratio as the 800 x 600 picture, so shapes are not stretched.
    camera.SetViewWindow(0.8f, 0.6f);
    camera.SetFarClip(120.0f);
    camera.SetFogDistance(15.0f);
    frame.Rotate({1.0f, 0.0f, 0.0f}, 12.0f, gfx::Combine::Replace);
    // Postcat adds the move after the rotation, so the camera stands at exactly (0, 3, -8);
    // Replace here would throw the tilt away.
    frame.Translate({0.0f, 3.0f, -8.0f}, gfx::Combine::Postcat);

    auto world = std::make_unique<gfx::World>(gfx::BoundingBox{{-60, -1, -60}, {60, 20, 60}});
    gfx::Material* ground = PlainMaterial();
    gfx::Texture* grass = MakeTexture(folder, "grass.bmp", 8, Grass);
    ground->SetTexture(grass);
    grass->Release();
    world->AddMaterial(ground);
    gfx::WorldSector field;
    // A uvScale of 40 over 120 units makes one repeat of the grass three units wide.
    AddQuad(field.vertices, field.triangles, {-60, 0, -60}, {120, 0, 0}, {0, 0, 120}, 40.0f, 0xff202020);
    ASSERT_TRUE(world->AddSector(std::move(field)));
    world->AddCamera(&camera);

    gfx::Geometry* walls = new gfx::Geometry();
    walls->AddMaterial(PlainMaterial({200, 150, 110, 255}));
    const Vector low = {2.0f, 0.0f, 4.0f};
    // The box spans x 2 to 5, y 0 to 3 and z 4 to 7. It gets two sides, the face at z 4 and a top;
    // the far side at z 7 and the underside have no quads, as the camera at z -8 could not see
    // them.
    AddQuad(walls->vertices, walls->triangles, low, {0, 0, 3}, {0, 3, 0}, 1.0f, 0xff101010);
    AddQuad(walls->vertices, walls->triangles, low, {0, 3, 0}, {3, 0, 0}, 1.0f, 0xff101010);
    AddQuad(walls->vertices, walls->triangles, low + Vector{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, 1.0f, 0xff101010);
    AddQuad(walls->vertices, walls->triangles, low + Vector{0, 3, 0}, {0, 0, 3}, {3, 0, 0}, 1.0f, 0xff101010);
    std::unique_ptr<gfx::Clump> house(MakeClump(walls));

    gfx::Geometry* crossed = new gfx::Geometry();
    gfx::Material* leaves = PlainMaterial();
    gfx::Texture* crown = MakeTexture(folder, "tree.bmp", 32, Crown);
    leaves->SetTexture(crown);
    crown->Release();
    crossed->AddMaterial(leaves);
    // Two upright quads cross at x -4, z 6. Their second edge points down, so the image's top row
    // is at height 4 and the trunk ends on the ground.
    AddQuad(crossed->vertices, crossed->triangles, {-5.5f, 4, 6}, {3, 0, 0}, {0, -4, 0}, 1.0f, 0xffffffff);
    AddQuad(crossed->vertices, crossed->triangles, {-4, 4, 4.5f}, {0, 0, 3}, {0, -4, 0}, 1.0f, 0xffffffff);
    std::unique_ptr<gfx::Clump> tree(MakeClump(crossed));

    std::unique_ptr<gfx::Clump> figure = SkinnedBar();
    gfx::Hierarchy* skeleton = Prepare(*figure);
    gfx::Animation bend = Bend();
    skeleton->SetFlags(SKELETON_FLAGS);
    skeleton->GetInterpolator().SetAnimation(&bend);
    skeleton->GetInterpolator().AddTime(0.5f);
    // The matrices are worked out from the interpolator's current time, so this has to follow
    // AddTime for the bar to be drawn mid-bend.
    skeleton->UpdateMatrices();

    gfx::Light ambient(gfx::LightType::Ambient);
    ambient.SetColour({0.35f, 0.35f, 0.4f});
    gfx::Frame sunFrame;
    sunFrame.Rotate({1.0f, 0.0f, 0.0f}, 50.0f, gfx::Combine::Replace);
    sunFrame.Rotate({0.0f, 1.0f, 0.0f}, -30.0f, gfx::Combine::Postcat);
    gfx::Light sun(gfx::LightType::Directional);
    sun.SetFrame(&sunFrame);
    sun.SetColour({0.9f, 0.85f, 0.7f});
    world->AddLight(&ambient);
    world->AddLight(&sun);

    const Rgba haze = {150, 180, 220, 255};
    // The background is cleared to the fog colour, so that distant ground fades into the sky
    // without a visible edge.
    ASSERT_TRUE(camera.Clear(haze, gfx::CLEAR_IMAGE | gfx::CLEAR_DEPTH));
    gfx::SetRenderState(gfx::RenderState::FogEnable, 1);
    gfx::SetRenderState(gfx::RenderState::FogColour, gfx::PackArgb(haze));
    ASSERT_TRUE(camera.BeginUpdate());
    EXPECT_TRUE(world->Render());
    EXPECT_TRUE(house->Render());
    EXPECT_TRUE(figure->Render());
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, int(gfx::Compare::GreaterEqual));
    // Crown texels have alpha 255 or 0, so a threshold of 128 keeps the shape and drops its
    // surroundings.
    gfx::SetRenderState(gfx::RenderState::AlphaReference, 128);
    EXPECT_TRUE(tree->Render());
    EXPECT_TRUE(camera.EndUpdate());

    std::unique_ptr<gfx::Image> image(picture->ReadImage());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/gfx_scene.png").c_str()));
    EXPECT_TRUE(Near(image->GetPixel(400, 5), haze));
    Rgba grassNear = image->GetPixel(400, 590);
    EXPECT_GT(grassNear.g, grassNear.r);
    // Projects a world point to its pixel by dividing by depth and scaling to the picture's size.
    // The point must lie in front of the camera and inside the view, since neither is checked.
    auto pixelAt = [&](const Vector& point) {
        Vector screen = camera.GetViewMatrix().TransformPoint(point);
        return image->GetPixel(int(screen.x / screen.z * 800), int(screen.y / screen.z * 600));
    };
    EXPECT_TRUE(Near(pixelAt({0.0f, 0.5f, 5.0f}), {255, 255, 255, 255}));
    // The corner of the tree's quad lies outside the crown: the alpha test leaves the sky there.
    EXPECT_TRUE(Near(pixelAt({-5.4f, 3.9f, 6.0f}), haze, 12));
}

} // namespace
} // namespace gfxtest
