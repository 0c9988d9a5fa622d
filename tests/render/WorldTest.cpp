/*
 * Checks World, which wraps a gfx::World read from a file and adds lists of lights and render
 * objects. Most tests write a small quad world, load it through the fixture, draw one frame and
 * compare the centre pixel with a colour worked out by hand. The order matters: the world is made
 * current first and the camera set after it. The other tests cover loading errors, the lists of
 * lights and children, and line tests against the triangles.
 */
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "engine/MathConstants.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/World.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Light.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <memory>

namespace
{

// Counts its draws and updates.
class CountingObject : public RenderObject
{
public:
    void Render() override { ++renders; }
    void Update(float) override { ++updates; }
    int renders = 0;
    int updates = 0;
};

class WorldTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // The fixture's world is taken out of use before it is destroyed, so that RenderWare does
        // not keep a pointer to it. The render states are global, and a test such as the one for
        // fog would otherwise colour the next.
        RenderWare::Instance()->SetWorld(nullptr);
        world.DestroyWorld();
        gfx::ResetRenderStates();
        RenderTest::TearDown();
    }

    // Loads the file and makes the world current, which puts the camera into it.
    void Load(const char* fileName)
    {
        world.LoadWorld(fileName, "");
        // The result of LoadWorld is not asked, as it is also false when only textures are
        // missing; the pointer tells whether there is a world.
        ASSERT_NE(world.GetRwWorld(), nullptr);
        RenderWare::Instance()->SetWorld(&world);
        RenderWare::Instance()->SetCamera(camera);
    }

    gfx::Rgba Draw(const gfx::Rgba& clear = {0, 0, 0, 255})
    {
        BeginFrame(clear);
        world.Render();
        EndFrame();
        // One pixel is enough, as the quads in these tests cover the middle of the view.
        return Probe(SIZE / 2, SIZE / 2);
    }

    World world;
};

TEST_F(WorldTest, LoadFailuresAreLoggedAndLeaveNoWorld)
{
    scene::WriteQuadWorld("good.bsp", 5.0f, 1.0f, {0, 0, 0, 255});
    gfx::Stream::WriteChunkFile("other.bsp", 5, [](gfx::Stream& s) { s.WriteU32(7); });
    // The chunk has the right type but holds only four bytes, so it is found and then fails to be
    // read.
    gfx::Stream::WriteChunkFile("broken.bsp", gfx::CHUNK_WORLD, [](gfx::Stream& s) { s.WriteU32(7); });
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"missing.bsp", "***ERROR: RenderWare::LoadWorld: failed to load stream.\n"},
        {"other.bsp", "***ERROR: RenderWare::LoadWorld: Failed to find chunk in loaded stream.\n"},
        {"broken.bsp", "***ERROR: RenderWare::LoadWorld: Failed to extract world from stream.\n"},
    };
    for (const Case& c : cases) {
        // A good world is loaded before each bad one, so the null pointer below shows that a
        // failed load also drops the world that was there.
        ASSERT_TRUE(world.LoadWorld("good.bsp", ""));
        EXPECT_FALSE(world.LoadWorld(c.file, "textures\\")) << c.file;
        EXPECT_TRUE(Contains(std::string("loading World: <") + c.file + "> <textures\\>\n"));
        EXPECT_TRUE(Contains(c.line)) << c.file;
        EXPECT_EQ(world.GetRwWorld(), nullptr) << c.file;
    }
}

TEST_F(WorldTest, AWorldWithMissingTexturesIsLoadedAndReportedFalse)
{
    scene::WriteQuadWorld("quad.bsp", 5.0f, 1.0f, {0, 0, 0, 255}, "absent.bmp");
    // False does not mean that there is no world here: the quad is kept and usable without its
    // picture.
    EXPECT_FALSE(world.LoadWorld("quad.bsp", ""));
    EXPECT_TRUE(Contains("***WARNING: RenderWare::LoadWorld: (Warning) failed to load all textures.\n"));
    EXPECT_NE(world.GetRwWorld(), nullptr);
}

// A grey-textured quad filling the view, lit in several ways.
class WorldLightingTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        WriteImage("grey.bmp", 4, 4, {200, 200, 200, 255});
    }
};

TEST_F(WorldLightingTest, AmbientLightScalesTheTextureAndTheWorldFlagGatesIt)
{
    scene::WriteQuadWorld("quad.bsp", 5.0f, 10.0f, {80, 80, 80, 255}, "grey.bmp");
    Load("quad.bsp");
    AmbientLight light;
    ASSERT_TRUE(light.Create());
    light.SetColor(Color(1.0f, 1.0f, 1.0f), 0.5f);
    light.SetFlags(Light::LIGHT_WORLD | Light::DYNAMIC_LIGHTING);
    world.AddLight(&light);
    // Prelit 80 plus ambient 0.5 of the 200 texture.
    EXPECT_TRUE(Near(Draw(), {163, 163, 163, 255}, 4));

    // The flags replace the old ones, so the light no longer reaches the world and 80 * 200 / 255
    // = 63 is left.
    light.SetFlags(Light::LIGHT_ATOMICS);
    EXPECT_TRUE(Near(Draw(), {63, 63, 63, 255}, 3)) << "only the prelit colour";
    world.RemoveLight(&light);
}

TEST_F(WorldLightingTest, ADirectionalLightAtSixtyDegreesGivesHalfItsColour)
{
    scene::WriteQuadWorld("quad.bsp", 5.0f, 10.0f, {0, 0, 0, 255}, "grey.bmp");
    Load("quad.bsp");
    DirectionalLight light;
    ASSERT_TRUE(light.Create());
    world.AddLight(&light);
    // Without a turn the light shines straight at the quad, and its full strength gives the 200 of
    // the texture.
    EXPECT_TRUE(Near(Draw(), {200, 200, 200, 255}, 3)) << "head on";
    // The strength follows the cosine of the angle: cos 60 degrees is 0.5, so 200 becomes 100.
    light.SetOrientation(Quaternion(60.0f * DEG_TO_RAD, VECTOR3_X));
    EXPECT_TRUE(Near(Draw(), {100, 100, 100, 255}, 3));
}

// The collision of a level reads its world a second time for the triangles alone.
TEST_F(WorldLightingTest, AWorldLoadedUndrawnKeepsItsTrianglesAndDrawsNothing)
{
    scene::WriteQuadWorld("quad.bsp", 5.0f, 10.0f, {80, 80, 80, 255}, "grey.bmp");
    World drawn;
    ASSERT_TRUE(drawn.LoadWorld("quad.bsp", ""));
    // The last argument false leaves out what is needed for drawing. The triangles stay, while
    // runs and blocks are empty.
    ASSERT_TRUE(world.LoadWorld("quad.bsp", "", false));
    const gfx::WorldSector& full = drawn.GetRwWorld()->GetSectors().at(0);
    const gfx::WorldSector& bare = world.GetRwWorld()->GetSectors().at(0);
    ASSERT_EQ(bare.triangles.size(), full.triangles.size());
    for (size_t i = 0; i < bare.triangles.size(); i++)
        for (int k = 0; k < 3; k++) {
            // Corners are compared by position through the indices, so the vertices may be stored
            // in another order. Exact equality is right, as both worlds read the same file.
            const gfx::Vector& corner = bare.vertices[bare.triangles[i].vertex[k]].position;
            const gfx::Vector& expected = full.vertices[full.triangles[i].vertex[k]].position;
            EXPECT_TRUE(corner.x == expected.x && corner.y == expected.y && corner.z == expected.z);
        }
    EXPECT_FALSE(full.runs.empty());
    EXPECT_TRUE(bare.runs.empty());
    EXPECT_TRUE(bare.blocks.empty());
    RenderWare::Instance()->SetWorld(&world);
    RenderWare::Instance()->SetCamera(camera);
    // If the quad were drawn, its prelit colour would show as 63, so a tolerance of 0 is no risk.
    EXPECT_TRUE(Near(Draw(), {0, 0, 0, 255}, 0)) << "the clear colour only";
}

TEST_F(WorldTest, ModelsAreLitOnlyByLightsFlaggedForAtomics)
{
    // This quad lies at depth 50, behind the wall at depth 5, and only provides a world for the
    // model and the light.
    scene::WriteQuadWorld("far.bsp", 50.0f, 1.0f, {0, 0, 0, 255});
    Load("far.bsp");
    std::unique_ptr<gfx::Clump> model(scene::FanClump({{{-5, -5, 5}, {5, -5, 5}, {5, 5, 5}, {-5, 5, 5}}}));
    ASSERT_TRUE(model->WriteFile("wall.dff"));
    Clump wall;
    ASSERT_TRUE(wall.LoadClump("wall.dff", ""));
    world.AddRenderObject(&wall);
    AmbientLight light;
    ASSERT_TRUE(light.Create());
    light.SetColor(Color(1.0f, 1.0f, 1.0f), 0.5f);
    world.AddLight(&light);
    for (int flags : {Light::LIGHT_WORLD, Light::LIGHT_ATOMICS}) {
        light.SetFlags(flags);
        // Ambient light of 0.5 gives the untextured wall 0.5 * 255, about 128, but only when the
        // light is flagged for atomics.
        uint8_t expected = flags == Light::LIGHT_ATOMICS ? 128 : 0;
        EXPECT_TRUE(Near(Draw(), {expected, expected, expected, 255}, 3)) << flags;
    }
}

TEST_F(WorldTest, PrelitAlphaBlendsOverWhatLiesBehind)
{
    // The alpha of 128 comes from the prelit colour alone; there is no texture.
    scene::WriteQuadWorld("quad.bsp", 5.0f, 10.0f, {255, 255, 255, 128});
    Load("quad.bsp");
    gfx::Rgba blended = Draw({0, 0, 255, 255});
    // Only the colour is tested, so the alpha of the frame is set to the expected value. White at
    // 128 / 255 over blue gives 128 in red and green, while blue is 255 in both and stays.
    blended.a = 255;
    EXPECT_TRUE(Near(blended, {128, 128, 255, 255}, 4));
}

TEST_F(WorldTest, FogDrawsAFarQuadTowardTheFogColour)
{
    scene::WriteQuadWorld("quad.bsp", 95.0f, 200.0f, {255, 255, 255, 255});
    Load("quad.bsp");
    camera->SetClipPlanes(0.1f, 100.0f);
    Fog fog;
    fog.color = Color(1.0f, 0.0f, 0.0f);
    fog.distance = 1.0f;
    // Setting the fields has no effect on its own; Render passes them on to the render states and
    // so has to come before the draw.
    fog.Render();
    EXPECT_TRUE(Near(Draw(), {255, 255, 255, 255}, 3)) << "fog is off until enabled";
    fog.enable = true;
    fog.Render();
    // The quad lies at 95 with the far plane at 100, so about 5 percent of its white is left: 0.05
    // * 255 is about 13 in green and blue, while red is 255 in both colours.
    EXPECT_TRUE(Near(Draw(), {255, 13, 13, 255}, 6));
}

TEST_F(WorldTest, OnlyDynamicLightsStayInTheKitWorldAfterAnUpdate)
{
    scene::WriteQuadWorld("quad.bsp", 5.0f, 1.0f, {0, 0, 0, 255});
    Load("quad.bsp");
    AmbientLight staticLight;
    AmbientLight dynamicLight;
    ASSERT_TRUE(staticLight.Create() && dynamicLight.Create());
    staticLight.SetFlags(Light::STATIC_LIGHTING | Light::LIGHT_WORLD);
    dynamicLight.SetFlags(Light::DYNAMIC_LIGHTING | Light::LIGHT_WORLD);
    world.AddLight(&staticLight);
    world.AddLight(&dynamicLight);
    EXPECT_EQ(staticLight.GetLight()->GetWorld(), world.GetRwWorld());
    // AddLight puts both lights into the kit world; Update takes out the one without the dynamic
    // flag. It stays in the list of World, which is why RemoveLight still finds it below.
    world.Update(0.1f);
    EXPECT_EQ(staticLight.GetLight()->GetWorld(), nullptr);
    EXPECT_EQ(dynamicLight.GetLight()->GetWorld(), world.GetRwWorld());

    dynamicLight.SetEnabled(false);
    std::vector<bool> states;
    // The states are saved for each light, so restoring them turns the static light on again and
    // leaves the other one off, as it was before DisableLights.
    world.GetLightStates(states);
    world.DisableLights();
    EXPECT_FALSE(staticLight.IsEnabled());
    world.SetLightStates(states);
    EXPECT_TRUE(staticLight.IsEnabled());
    EXPECT_FALSE(dynamicLight.IsEnabled());

    EXPECT_TRUE(world.RemoveLight(&staticLight));
    EXPECT_FALSE(world.RemoveLight(&staticLight));
    EXPECT_TRUE(Contains("***WARNING: World::RemoveLight light not found\n"));
    EXPECT_TRUE(world.RemoveLight(&dynamicLight));
    EXPECT_EQ(dynamicLight.GetLight()->GetWorld(), nullptr);
}

TEST_F(WorldTest, ChildrenAreDrawnAndUpdatedPerEntry)
{
    CountingObject child;
    world.AddRenderObject(&child);
    // The same object may be entered twice and then has two entries. One removal takes out one
    // entry, so a single draw and a single update are left.
    world.AddRenderObject(&child);
    EXPECT_TRUE(world.RemoveRenderObject(&child));
    BeginFrame();
    world.Render();
    EndFrame();
    world.Update(0.1f);
    EXPECT_EQ(child.renders, 1) << "no kit world: only the children";
    EXPECT_EQ(child.updates, 1);
    // This takes the second entry; the next call finds none, returns false and logs the warning.
    EXPECT_TRUE(world.RemoveRenderObject(&child));
    EXPECT_FALSE(world.RemoveRenderObject(&child));
    EXPECT_TRUE(Contains("***WARNING: World::RemoveRenderObject object not found\n"));
}

TEST_F(WorldTest, ALineTestAnswersTheNearestWallFirst)
{
    gfx::World walls({{-1.0f, -1.0f, 4.0f}, {1.0f, 1.0f, 11.0f}});
    walls.AddMaterial(scene::NewMaterial());
    // The far wall is stored first, so reporting hits in file order would give the wrong one.
    for (float z : {10.0f, 5.0f}) {
        gfx::WorldSector sector;
        scene::AddQuad(sector.vertices, sector.triangles, z, 1.0f, {0, 0, 0, 255});
        ASSERT_TRUE(walls.AddSector(std::move(sector)));
    }
    ASSERT_TRUE(walls.WriteFile("walls.bsp"));
    Load("walls.bsp");
    std::vector<float> distances;
    // The line passes at (0.2, 0.1), off both diagonals of the quad, so it meets one triangle in
    // each wall.
    world.GetRwWorld()->IntersectLine({0.2f, 0.1f, 0.0f}, {0.2f, 0.1f, 20.0f}, [&](const gfx::LineHit& hit) {
        distances.push_back(hit.distance);
        // Returning false ends the search after the first hit, which must therefore already be the
        // nearest.
        return false;
    });
    ASSERT_EQ(distances.size(), 1u);
    // The distance is a fraction of the line and not a length: the wall at 5 on a line of 20 gives
    // 0.25.
    EXPECT_FLOAT_EQ(distances[0], 0.25f);
}

} // namespace
