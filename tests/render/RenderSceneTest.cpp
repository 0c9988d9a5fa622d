/*
 * Builds a small level from nothing, draws it through the render classes and checks chosen pixels
 * of the picture. The helpers write images, a world, models and an animation to files, and the
 * test then loads them by name as a game level would. World, lights, fog and camera are set up
 * before the frame begins, and the trees are drawn last with the alpha test. World points are
 * projected with the camera's matrix to find the pixels to compare.
 */
#include "tests/BuildPaths.h"
#include "tests/platform/GfxSceneSupport.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "engine/Color.h"
#include "engine/MathConstants.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/World.h"
#include "render/AnimatedClump.h"
#include "render/Camera.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/FrameHelpers.h"
#include "render/Light.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{

using gfx::Rgba;
using gfx::Vector;

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// Used for both the fog and the cleared background, so that fully fogged ground cannot be told
// from the sky.
const Rgba HAZE = {150, 180, 220, 255};

// A rectangle around the centre spanned by the half extents u and v, facing along u × v, with the
// texture repeated the given number of times (top row of the image at the +v edge).
void AddFace(std::vector<gfx::Vertex3D>& vertices, std::vector<gfx::GeometryTriangle>& triangles, const Vector& centre,
             const Vector& u, const Vector& v, float repeat, uint32_t prelit)
{
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Has to come before the corners are appended: the current number of vertices is the index of
    // the first new corner.
    std::vector<gfx::GeometryTriangle> pair = gfxtest::SquareTriangles(uint16_t(vertices.size()));
    triangles.insert(triangles.end(), pair.begin(), pair.end());
    // The corners run around the rectangle from (-u, -v), which has to agree with the index order
    // of the triangles.
    for (const auto& s : signs) {
        gfx::Vertex3D corner;
        corner.position = centre + u * s[0] + v * s[1];
        corner.normal = Normalize(Cross(u, v));
        corner.colour = prelit;
        // The signs -1 and 1 become texture coordinates 0 and repeat. v is turned round because
        // row 0 of an image is its top: the +v edge gets 0.
        corner.u = (s[0] + 1.0f) * 0.5f * repeat;
        corner.v = (1.0f - s[1]) * 0.5f * repeat;
        vertices.push_back(corner);
    }
}

// Writes a model of one atomic on the root frame holding the geometry.
void WriteModel(const char* fileName, gfx::Geometry* geometry)
{
    gfx::Clump model;
    model.SetFrame(new gfx::Frame());
    geometry->Unlock();
    model.AddAtomic(new gfx::Atomic(model.GetFrame(), geometry));
    // Gives up the caller's reference. The atomic still holds the geometry, which WriteFile needs
    // next.
    geometry->Release();
    ASSERT_TRUE(model.WriteFile(fileName));
}

// Writes a chequered grass tile, a tree picture, and a mask of the same size that says where the
// tree is solid. The tree's opacity is kept in the separate mask because its own image has 24 bits
// and no alpha.
void WriteImages()
{
    std::unique_ptr<gfx::Image> grass(gfx::Image::Create(8, 8, 24));
    std::unique_ptr<gfx::Image> crown(gfx::Image::Create(32, 32, 24));
    std::unique_ptr<gfx::Image> mask(gfx::Image::Create(32, 32, 24));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            grass->SetPixel(x, y, (x ^ y) & 1 ? Rgba{70, 150, 60, 255} : Rgba{95, 165, 75, 255});
        }
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float dx = x - 15.5f;
            float dy = y - 12.0f;
            // The crown is a disc around (15.5, 12) with a radius of about 11.8 pixels. The trunk
            // below it is 4 pixels wide, columns 14 to 17.
            bool leaves = dx * dx + dy * dy < 140.0f;
            bool trunk = std::fabs(dx) < 2.0f && y > 16;
            // Pixels outside the tree are green as well, so that filtering across the cut edge
            // brings in no foreign colour. The mask alone decides what is visible.
            crown->SetPixel(x, y,
                            trunk && !leaves ? Rgba{100, 65, 35, 255}
                                             : Rgba{40, uint8_t(120 + (x * 7 + y * 3) % 40), 35, 255});
            uint8_t opacity = leaves || trunk ? 255 : 0;
            mask->SetPixel(x, y, {opacity, opacity, opacity, 255});
        }
    }
    ASSERT_TRUE(grass->Write("grass.bmp"));
    ASSERT_TRUE(crown->Write("tree.bmp"));
    ASSERT_TRUE(mask->Write("tree_alpha.bmp"));
}

// The level's files: the ground as the world, a box building, a crossed-card tree, a skinned figure
// and its bend.
void WriteLevel()
{
    WriteImages();
    gfx::World ground({{-150, -1, -150}, {150, 20, 150}});
    ground.AddMaterial(scene::NewMaterial("grass.bmp"));
    gfx::WorldSector field;
    // z cross x points along +y, so the ground faces up; swapping the two extents would turn it
    // away from the camera. The texture repeats 100 times over 300 units, once every 3 units.
    AddFace(field.vertices, field.triangles, {0, 0, 0}, {0, 0, 150}, {150, 0, 0}, 100.0f, 0xff181818);
    ASSERT_TRUE(ground.AddSector(std::move(field)));
    ASSERT_TRUE(ground.WriteFile("level.bsp"));

    gfx::Geometry* walls = new gfx::Geometry();
    walls->AddMaterial(scene::NewMaterial("", {200, 150, 110, 255}));
    const float h = 1.5f;
    // Each row holds centre, u and v, ordered so that u cross v points out of the box. The box is
    // 3 units wide and stands on y = 0. There is no bottom face, since it would lie on the ground.
    const Vector faces[][3] = {{{h, h, 0}, {0, h, 0}, {0, 0, h}},
                               {{-h, h, 0}, {0, 0, h}, {0, h, 0}},
                               {{0, 2 * h, 0}, {0, 0, h}, {h, 0, 0}},
                               {{0, h, h}, {h, 0, 0}, {0, h, 0}},
                               {{0, h, -h}, {0, h, 0}, {h, 0, 0}}};
    for (const auto& face : faces) {
        AddFace(walls->vertices, walls->triangles, face[0], face[1], face[2], 1.0f, 0xff101010);
    }
    WriteModel("house.dff", walls);

    gfx::Geometry* cards = new gfx::Geometry();
    cards->AddMaterial(scene::NewMaterial("tree.bmp"));
    cards->GetMaterial(0)->maskName = "tree_alpha.bmp";
    // Two cards cross at right angles, each 3 wide and 4 high with its lower edge on the ground.
    AddFace(cards->vertices, cards->triangles, {0, 2, 0}, {1.5f, 0, 0}, {0, 2, 0}, 1.0f, 0xff303030);
    AddFace(cards->vertices, cards->triangles, {0, 2, 0}, {0, 0, 1.5f}, {0, 2, 0}, 1.0f, 0xff303030);
    WriteModel("tree.dff", cards);

    ASSERT_TRUE(gfxtest::SkinnedBar()->WriteFile("figure.dff"));
    ASSERT_TRUE(gfxtest::Bend().Write("bend.anm"));
}

class RenderSceneTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // The world must stop being the current one before it is destroyed, and the base class is
        // torn down last, after the objects of this test are gone.
        RenderWare::Instance()->SetWorld(nullptr);
        view.Destroy();
        world.DestroyWorld();
        gfx::ResetRenderStates();
        RenderTest::TearDown();
    }

    // Members, so that they outlive the test body until TearDown has made them stop being current.
    World world;
    Camera view;
};

// Drawn the way a level draws: fog, the world with its children, then the trees with the alpha test.
// The picture goes to "render_scene.png" in the build folder for a person to look at.
TEST_F(RenderSceneTest, ALevelOfWorldModelsFigureFogAndSunDrawsAtFullSize)
{
    WriteLevel();
    ASSERT_TRUE(world.LoadWorld("level.bsp", ""));
    Clump house;
    ASSERT_TRUE(house.LoadClump("house.dff", ""));
    house.SetPosition(Vector3(3.5f, 0.0f, 5.5f));
    Clump tree;
    ASSERT_TRUE(tree.LoadClump("tree.dff", ""));
    tree.SetPosition(Vector3(-4.0f, 0.0f, 6.0f));
    AnimatedClump figure;
    ASSERT_TRUE(figure.LoadClump("figure.dff", ""));
    ASSERT_TRUE(figure.AddAnimation("bend.anm"));
    figure.SetTime(0.5f);
    // House and figure become children of the world and are updated and drawn with it. The tree is
    // left out, because it has to be drawn later with other states.
    world.AddRenderObject(&house);
    world.AddRenderObject(&figure);

    AmbientLight ambient;
    DirectionalLight sun;
    ASSERT_TRUE(ambient.Create() && sun.Create());
    ambient.SetColor(Color(0.35f, 0.35f, 0.4f), 1.0f);
    sun.SetColor(Color(0.9f, 0.85f, 0.7f), 1.0f);
    sun.SetOrientation(Quaternion(-30.0f * DEG_TO_RAD, Vector3(0, 1, 0)) * Quaternion(50.0f * DEG_TO_RAD, VECTOR3_X));
    for (Light* light : {static_cast<Light*>(&ambient), static_cast<Light*>(&sun)}) {
        light->SetFlags(Light::DYNAMIC_LIGHTING | Light::LIGHT_WORLD | Light::LIGHT_ATOMICS);
        world.AddLight(light);
    }
    Fog fog;
    fog.enable = true;
    fog.color = Color::FromBytes(HAZE.r, HAZE.g, HAZE.b);
    fog.distance = 15.0f;

    ASSERT_TRUE(view.Create(WIDTH, HEIGHT, true, false, 32, 24));
    view.SetViewWindow(0.8f, 0.8f);
    // The ground reaches z = 150, beyond the far plane at 120. The fog hides the edge where it is
    // cut off.
    view.SetClipPlanes(0.1f, 120.0f);
    // The camera stands 3 units up and 8 units back, and the positive turn about x tips its view
    // 12 degrees downwards.
    SetFrameTransform(Vector3(0.0f, 3.0f, -8.0f), Quaternion(12.0f * DEG_TO_RAD, VECTOR3_X), view.GetFrame());
    RenderWare::Instance()->SetWorld(&world);
    RenderWare::Instance()->SetCamera(&view);

    world.Update(0.0f);
    // The tree is not a child of the world, so the world's update does not reach it.
    tree.Update(0.0f);
    ASSERT_TRUE(view.Clear(Color::FromBytes(HAZE.r, HAZE.g, HAZE.b), 3));
    ASSERT_TRUE(view.BeginUpdate());
    // Comes before any drawing so that both the world and the trees are fogged.
    fog.Render();
    world.Render();
    // Drops pixels with an alpha below 128, which separates the mask's 0 from its 255. It is set
    // after the world has been drawn, and TearDown resets it.
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, int(gfx::Compare::GreaterEqual));
    gfx::SetRenderState(gfx::RenderState::AlphaReference, 128);
    tree.Render();
    ASSERT_TRUE(view.EndUpdate());

    std::unique_ptr<gfx::Image> image(view.GetFrameRaster()->ReadImage());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/render_scene.png").c_str()));
    // Finds the pixel of a world point with the matrix the scene was drawn with, so the checks
    // follow the camera if it is moved. Dividing by z gives 0 to 1 across the picture.
    auto pixelAt = [&](const Vector& point) {
        Vector screen = view.GetRwCamera()->GetViewMatrix().TransformPoint(point);
        return image->GetPixel(int(screen.x / screen.z * WIDTH), int(screen.y / screen.z * HEIGHT));
    };
    EXPECT_TRUE(Near(image->GetPixel(400, 5), HAZE)) << "sky";
    Rgba grass = image->GetPixel(400, 590);
    EXPECT_GT(grass.g, grass.r + 30) << "near ground, barely fogged";
    EXPECT_TRUE(Near(pixelAt({0.0f, 0.5f, 5.0f}), {255, 255, 255, 255})) << "the figure's lower bone";
    // This is 1.4 to the left and 3.9 up on a card that reaches 1.5 and 4, so it lies in the
    // corner outside the crown. It is above the camera's height, so the background behind it is
    // plain haze.
    EXPECT_TRUE(Near(pixelAt({-5.4f, 3.9f, 6.0f}), HAZE, 12)) << "cut out by the alpha test";
    // The house stands at z = 5.5 and is 1.5 deep on either side, which puts the middle of its
    // front wall at z = 4.
    Rgba wall = pixelAt({3.5f, 1.5f, 4.0f});
    EXPECT_GT(wall.r, wall.b + 20) << "the lit brick front";
    // Row 262 is above the middle of the picture but still shows ground, because the camera looks
    // down.
    Rgba far = image->GetPixel(400, 262);
    // Blue is compared because haze and grass differ most there: 220 against at most 75 in the
    // grass image.
    EXPECT_LT(std::abs(far.b - HAZE.b), std::abs(grass.b - HAZE.b)) << "distant ground fades into the haze";
}

} // namespace
