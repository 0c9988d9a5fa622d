/*
 * Renders lens flares into a small target and judges them by triangle counts, probed pixels and
 * render states. The fixture supplies flare images and, on request, a wall that can hide the
 * light; each flare then costs two triangles when drawn. Flares lie on the line from the light
 * through the screen centre and fade with the light's distance from it. The serialization tests
 * work on the list alone, first with a recorder that dictates the record count and then through a
 * text file.
 */
#include "render/Lensflares.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/Serializer.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/World.h"
#include "render/PrimaryCamera.h"
#include "render/Primitives2D.h"
#include "render/RenderWare.h"
#include "render/TextureManager.h"
#include "render/World.h"
#include "tests/render/DrawCountTest.h"
#include "tests/render/SceneFiles.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

// Hears the hints a listing gives, answering the record count it is told.
class HintRecorder : public Serializer
{
public:
    using Serializer::Value;
    explicit HintRecorder(int count) : count(count) {}
    // Posing as a reader makes Serialize take the count from here instead of reporting its own.
    bool IsWriting() override { return false; }
    void Value(const char*, Quaternion*) override {}
    void Value(const char*, Color*) override {}
    void Value(const char*, Vector3*) override {}
    void Value(const char*, String*) override {}
    void Value(const char*, bool*) override {}
    void Value(const char*, float*) override {}
    // Only the count is answered. Every other value is left as it was, so fields of records that
    // survive a resize can be compared afterwards.
    void Value(const char* name, int* value) override
    {
        if (std::string(name) == "count") {
            *value = count;
        }
    }
    void Value(const char*, Object*) override {}
    void BeginSection(const char*, const char*) override {}
    void EndSection() override {}
    void Hint(const char* hint, const char*) override { hints.push_back(hint); }

    std::vector<std::string> hints;

private:
    int count;
};

// The primary camera looks along +z from the origin with a view window of 0.8: 5 units ahead the view
// spans x and y from -4 to 4, and +x lies on the left of the screen.
class LensFlareTest : public DrawCountTest
{
protected:
    void SetUp() override
    {
        DrawCountTest::SetUp();
        texturePath = "texturesLow\\";
        std::filesystem::create_directories("Lensflares/texturesLow");
        // Flare type n uses image n + 1. Number 2 is left out on purpose, so type 1 has no
        // texture.
        for (int i : {1, 3, 4, 5}) {
            WriteImage(FormatString("Lensflares\\texturesLow\\flare_%02d.bmp", i).c_str(), 8, 8, {255, 255, 255, 255});
        }
    }

    void TearDown() override
    {
        // The world is detached from the renderer before it is destroyed, so the renderer is not
        // left pointing at freed geometry.
        RenderWare::Instance()->SetWorld(nullptr);
        world.DestroyWorld();
        TextureManager::Instance()->Exit();
        texturePath = "";
        DrawCountTest::TearDown();
    }

    static Lensflares::Flare Flare(int type, float distance, float size)
    {
        Lensflares::Flare flare;
        flare.type = type;
        flare.distance = distance;
        flare.size = size;
        return flare;
    }

    // A world with a square wall across the view at depth z.
    void AddWall(float z)
    {
        // The box reaches one unit to either side of z, so the flat wall lies inside the world's
        // bounds.
        gfx::World walls({{-2.0f, -2.0f, z - 1.0f}, {2.0f, 2.0f, z + 1.0f}});
        walls.AddMaterial(scene::NewMaterial());
        gfx::WorldSector sector;
        scene::AddQuad(sector.vertices, sector.triangles, z, 2.0f, {0, 0, 0, 255});
        ASSERT_TRUE(walls.AddSector(std::move(sector)));
        ASSERT_TRUE(walls.WriteFile("wall.bsp"));
        world.LoadWorld("wall.bsp", "");
        ASSERT_NE(world.GetRwWorld(), nullptr);
        // The world has to be the renderer's current one for the flares to be tested against it.
        RenderWare::Instance()->SetWorld(&world);
        RenderWare::Instance()->SetCamera(camera);
    }

    // Returns the triangles of one frame, two for each flare that is drawn.
    int Draw(Lensflares& flares)
    {
        return DrawFrame([&] { flares.Render(); }).triangles;
    }

    World world;
};

TEST_F(LensFlareTest, PointsProjectToScreenFractions)
{
    Vector3 centre(0.0f, 0.0f, 5.0f);
    // The point is overwritten with its projection, which is why each case starts from a fresh
    // vector.
    EXPECT_TRUE(Lensflares::ProjectToScreen(centre));
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_EQ(centre.z, 0.0f);
    Vector3 leftTop(3.2f, 2.0f, 5.0f);
    EXPECT_TRUE(Lensflares::ProjectToScreen(leftTop));
    // At depth 5 the view is 8 units wide, so x = 3.2 moves 3.2 / 8 = 0.4 left of the middle, to
    // 0.1. In the same way y = 2 moves 0.25 up from 0.5, to 0.25.
    EXPECT_NEAR(leftTop.x, 0.1f, 1e-5f);
    EXPECT_NEAR(leftTop.y, 0.25f, 1e-5f);
    Vector3 behind(0.0f, 0.0f, -5.0f);
    EXPECT_FALSE(Lensflares::ProjectToScreen(behind));
}

TEST_F(LensFlareTest, ALightAtTheCentreDrawsEveryFlareThereAtHalfItsAlpha)
{
    Lensflares flares;
    flares.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    Lensflares::Flare scaled = Flare(0, 3.0f, 10.0f);
    scaled.doScale = true;
    flares.GetFlares() = {scaled, Flare(2, 1.0f, 4.0f)};
    EXPECT_EQ(Draw(flares), 4);
    EXPECT_TRUE(Near(Probe(SIZE / 2, SIZE / 2), {254, 254, 254, 255}, 3)) << "both flares, added";
    // Four pixels off lies within the size 10 flare, which reaches 5, but outside the size 4
    // flare, which reaches 2. One flare at half alpha leaves 127, where the centre adds up two to
    // 254.
    EXPECT_TRUE(Near(Probe(SIZE / 2 + 4, SIZE / 2 - 4), {127, 127, 127, 255}, 3)) << "size 10 whatever Do Scale";
    EXPECT_TRUE(Near(Probe(SIZE / 2 + 7, SIZE / 2), {0, 0, 0, 255}));
}

TEST_F(LensFlareTest, FlaresRunThroughTheCentreAndFadeAwayFromIt)
{
    // The light at screen (0.1, 0.5): towards the centre (0.4, 0), fade 0.1; Distance 2 lands at (0.9, 0.5).
    Lensflares flares;
    flares.SetPosition(Vector3(3.2f, 0.0f, 5.0f));
    flares.GetFlares() = {Flare(0, 2.0f, 6.0f)};
    EXPECT_EQ(Draw(flares), 2);
    // The fade of 0.1 leaves about 25 of 255. The two probes after this show that neither the
    // light's own place nor the centre is lit.
    EXPECT_TRUE(Near(Probe(57, SIZE / 2), {25, 25, 25, 255}, 3));
    EXPECT_TRUE(Near(Probe(6, SIZE / 2), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(SIZE / 2, SIZE / 2), {0, 0, 0, 255}));

    // At depth 4 the view is 6.4 wide, so 3.2 / 6.4 = 0.5 puts the light on the screen edge, where
    // the fade reaches 0. The flare is still submitted as two triangles but adds nothing.
    flares.SetPosition(Vector3(3.2f, 0.0f, 4.0f)); // half a screen from the centre
    flares.GetFlares() = {Flare(0, 1.0f, 6.0f)};
    EXPECT_EQ(Draw(flares), 2);
    EXPECT_TRUE(Near(Probe(SIZE / 2, SIZE / 2), {0, 0, 0, 255})) << "faded out";
}

TEST_F(LensFlareTest, HiddenLightsDrawNothingAndChangeNoState)
{
    Lensflares flares;
    flares.GetFlares() = {Flare(0, 0.0f, 10.0f), Flare(3, 1.0f, 10.0f)};
    const gfx::RenderState states[] = {gfx::RenderState::TextureRaster, gfx::RenderState::ShadeMode,
                                       gfx::RenderState::SourceBlend,   gfx::RenderState::DestBlend,
                                       gfx::RenderState::VertexAlpha,   gfx::RenderState::TextureAddress,
                                       gfx::RenderState::ZWrite,        gfx::RenderState::ZTest};
    std::unique_ptr<gfx::Raster> raster(gfx::Raster::Create(4, 4, 32, gfx::RasterType::Texture));
    // A real raster is bound first, so that a draw which replaced the texture and did not restore
    // it would show up as a changed state.
    gfx::SetRenderState(gfx::RenderState::TextureRaster, gfx::StateOf(raster.get()));
    gfx::StateValue before[std::size(states)];
    for (size_t i = 0; i < std::size(states); ++i) {
        before[i] = gfx::GetRenderState(states[i]);
    }
    // Compares with the values taken before the first draw, so the drawn case must also put back
    // what it changes.
    auto expectStatesKept = [&](const char* what) {
        for (size_t i = 0; i < std::size(states); ++i) {
            EXPECT_EQ(gfx::GetRenderState(states[i]), before[i]) << what << " " << int(states[i]);
        }
        EXPECT_TRUE(primitiveStates) << what;
    };

    flares.SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    EXPECT_EQ(Draw(flares), 0) << "behind the camera";
    expectStatesKept("behind");

    // With the wall at depth 3 the light at depth 5 is hidden, and the one at depth 2 is in front
    // of it and draws both flares.
    AddWall(3.0f);
    flares.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(Draw(flares), 0) << "behind a wall";
    expectStatesKept("occluded");

    flares.SetPosition(Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Draw(flares), 4) << "in front of the wall";
    expectStatesKept("drawn");
    // Unbinds the raster while it still exists; it is freed at the end of the test, and the state
    // would otherwise keep a dangling pointer.
    gfx::SetRenderState(gfx::RenderState::TextureRaster, gfx::StateOf(static_cast<gfx::Raster*>(nullptr)));
}

TEST_F(LensFlareTest, FlaresWithoutATextureAreSkipped)
{
    Lensflares flares;
    flares.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    // Type 1 has no image file, 5 and -1 lie outside the five selectable types, and 4 uses the
    // last image, so one flare of two triangles remains.
    flares.GetFlares() = {Flare(1, 0.0f, 10.0f), Flare(5, 0.0f, 10.0f), Flare(-1, 0.0f, 10.0f), Flare(4, 0.0f, 10.0f)};
    EXPECT_TRUE(Contains("could not create texture: Lensflares\\texturesLow\\flare_02.bmp")) << ReadLog();
    EXPECT_EQ(Draw(flares), 2) << "only the last one";
}

TEST_F(LensFlareTest, TheRecordCountResizesTheList)
{
    Lensflares flares;
    flares.GetFlares().assign(5, Flare(2, 1.0f, 20.0f));
    HintRecorder three(3);
    flares.Serialize(&three, "flares");
    ASSERT_EQ(flares.GetFlares().size(), 3u);
    // The change of count is announced before any record's hints, so it comes first in the
    // recorder.
    EXPECT_EQ(three.hints[0], "changed");
    EXPECT_EQ(three.hints[1], "combobox [Flare #1][Flare #2][Flare #3][Flare #4][Flare #5]");
    EXPECT_EQ(three.hints[2], "angle");

    HintRecorder seven(7);
    flares.Serialize(&seven, "flares");
    ASSERT_EQ(flares.GetFlares().size(), 7u);
    // Growing from 3 to 7 keeps the old records, here still of size 20, and fills the new ones
    // with defaults.
    EXPECT_EQ(flares.GetFlares()[2].size, 20.0f);
    const Lensflares::Flare& added = flares.GetFlares()[6];
    EXPECT_EQ(added.size, 10.0f);
    EXPECT_EQ(added.type, 0);
    EXPECT_EQ(added.color.r + added.color.g + added.color.b + added.color.a, 4.0f);

    HintRecorder same(7);
    flares.Serialize(&same, "flares");
    // Position 0 as the search start makes this a prefix test: the first hint already belongs to a
    // record, so no change was announced.
    EXPECT_EQ(same.hints[0].rfind("combobox", 0), 0u) << "an unchanged count is no change";

    HintRecorder negative(-2);
    flares.Serialize(&negative, "flares");
    EXPECT_TRUE(flares.GetFlares().empty());
    // 1 << 30 is 1073741824. Such a count is limited before the list is resized, while a negative
    // one empties the list.
    HintRecorder huge(1 << 30);
    flares.Serialize(&huge, "flares");
    EXPECT_EQ(flares.GetFlares().size(), size_t(Lensflares::MAX_FLARES));
    EXPECT_TRUE(Contains("Lensflares: count 1073741824 out of range"));
}

TEST_F(LensFlareTest, SettingsTextRoundTrips)
{
    Lensflares flares;
    Lensflares::Flare flare = Flare(3, 1.5f, 12.0f);
    flare.doRotate = true;
    flares.GetFlares() = {flare};
    File* file = FileSystem::Instance()->OpenWriteText("flares.txt");
    {
        // The inner scope ends the serializer before its file is closed.
        AsciiSerializer writer(file, true);
        flares.Serialize(&writer, "sun");
    }
    FileSystem::Instance()->Close(file);
    std::string text = ReadFile("flares.txt");
    EXPECT_EQ(text.rfind("[Lensflares] \"sun\"", 0), 0u) << text;
    // The position was not set in this test, so this is the default of a new object.
    EXPECT_NE(text.find("\"Light Position\" 260.000000 150.000000 32.500000"), std::string::npos) << text;

    Lensflares read;
    file = FileSystem::Instance()->OpenReadText("flares.txt");
    {
        AsciiSerializer reader(file, false);
        read.Serialize(&reader, "sun");
    }
    FileSystem::Instance()->Close(file);
    ASSERT_EQ(read.GetFlares().size(), 1u);
    EXPECT_EQ(read.GetFlares()[0].type, 3);
    EXPECT_EQ(read.GetFlares()[0].distance, 1.5f);
    EXPECT_TRUE(read.GetFlares()[0].doRotate);
}

} // namespace
