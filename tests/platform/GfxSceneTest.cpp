/*
 * Draws whole worlds and clumps through the fixture's camera and checks them by probed pixels,
 * engine counters and the batches reported to a draw recorder. Most tests build a scene from
 * squares, draw it inside one camera update and read the middle pixel; others write the scene to a
 * stream, read it back and draw the copy, or cast lines at it. The recorder callbacks are plain
 * functions that collect into namespace variables, so a test resets these before it counts and
 * removes the recorder afterwards. Renderer switches are global too and are put back before the
 * checks that can end a test.
 */
#include "tests/platform/GfxSceneSupport.h"
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/World.h"

#include <filesystem>

namespace gfxtest
{
namespace
{

using gfx::Rgba;
using gfx::Vector;
using gfx::World;

// At depth 5 a square of half size 5 fills the view, so probes away from the middle hit it too.
// The world's first material has index 0, the one SquareTriangles refers to.
std::unique_ptr<World> SquareWorld(uint32_t prelit, Rgba colour = {255, 255, 255, 255}, float z = 5.0f)
{
    auto world = std::make_unique<World>(gfx::BoundingBox{{-10, -10, -10}, {10, 10, 10}});
    world->AddMaterial(PlainMaterial(colour));
    gfx::WorldSector sector;
    sector.vertices = Square(z, 5.0f, prelit);
    sector.triangles = SquareTriangles();
    EXPECT_TRUE(world->AddSector(std::move(sector)));
    return world;
}

class GfxSceneTest : public GfxTest
{
protected:
    void Draw(const World& world)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the clean-up that a
        // test does after Draw still runs.
        ASSERT_TRUE(camera.BeginUpdate());
        EXPECT_TRUE(world.Render());
        EXPECT_TRUE(camera.EndUpdate());
    }
    void Draw(const gfx::Clump& clump)
    {
        ASSERT_TRUE(camera.BeginUpdate());
        EXPECT_TRUE(clump.Render());
        EXPECT_TRUE(camera.EndUpdate());
    }
    int Red() { return Probe(32, 32).r; }
};

TEST_F(GfxSceneTest, WorldLightingAddsAmbientAndDirectionalLight)
{
    // Black prelit vertices add nothing of their own, so the red that is probed comes from the
    // lights alone.
    std::unique_ptr<World> world = SquareWorld(0xff000000);
    world->AddCamera(&camera);
    gfx::Light ambient(gfx::LightType::Ambient);
    // Half intensity on a white material gives 0.5 * 255, about 128.
    ambient.SetColour({0.5f, 0.5f, 0.5f});
    world->AddLight(&ambient);
    Draw(*world);
    EXPECT_NEAR(Red(), 128, 2);

    // Without the world flag only the prelit colour shows (black here).
    ambient.SetFlags(gfx::LIGHT_ATOMICS);
    Draw(*world);
    EXPECT_NEAR(Red(), 0, 2);

    // The ambient light is taken out so that the values below come from the sun alone.
    world->RemoveLight(&ambient);
    gfx::Frame sunFrame;
    gfx::Light sun(gfx::LightType::Directional);
    sun.SetFrame(&sunFrame);
    world->AddLight(&sun);
    Draw(*world);
    EXPECT_NEAR(Red(), 255, 2);
    // Brightness follows the cosine of the angle between the light and the square's normal: 1 when
    // unrotated gives 255, 0.5 at 60 degrees gives 128, and at 180 degrees the light comes from
    // behind and is held at 0. Replace sets each angle afresh instead of adding it to the last.
    sunFrame.Rotate({0.0f, 1.0f, 0.0f}, 60.0f, gfx::Combine::Replace);
    Draw(*world);
    EXPECT_NEAR(Red(), 128, 2);
    sunFrame.Rotate({0.0f, 1.0f, 0.0f}, 180.0f, gfx::Combine::Replace);
    Draw(*world);
    EXPECT_NEAR(Red(), 0, 2);
    EXPECT_EQ(sun.GetWorld(), world.get());
}

TEST_F(GfxSceneTest, PrelitColourAndTranslucencyShowWithoutLights)
{
    ClearTo({0, 0, 200, 255});
    // Red at alpha 128 over blue 200 gives red 128 and blue 200 * 127/255 = 100.
    std::unique_ptr<World> world = SquareWorld(gfx::PackArgb({255, 0, 0, 128}));
    Draw(*world);
    Rgba pixel = Probe(32, 32);
    EXPECT_NEAR(pixel.r, 128, 3);
    EXPECT_NEAR(pixel.b, 100, 3);

    ClearTo({0, 0, 200, 255});
    // Here the vertices are opaque and the material carries the alpha, which has to cause the same
    // blending.
    std::unique_ptr<World> tinted = SquareWorld(gfx::PackArgb({255, 255, 255, 255}), {255, 0, 0, 128});
    Draw(*tinted);
    EXPECT_NEAR(Probe(32, 32).b, 100, 3);
}

TEST_F(GfxSceneTest, FogDrawsAFarSquareTowardsTheFogColour)
{
    std::unique_ptr<World> world = SquareWorld(0xffffffff, {255, 255, 255, 255}, 50.0f);
    camera.SetFogDistance(10.0f);
    gfx::SetRenderState(gfx::RenderState::FogEnable, 1);
    gfx::SetRenderState(gfx::RenderState::FogColour, gfx::PackArgb({0, 0, 255, 255}));
    Draw(*world);
    // The same share as for linear fog on a single quad: (100 - 50) / (100 - 10) of white remains,
    // or 142.
    EXPECT_TRUE(Near(Probe(32, 32), {142, 142, 255, 255}));
}

// Holds addresses for comparison only; they are never read through, and they stay meaningful while
// the world that owns the vertices lives.
std::vector<const void*> reportedVertices;

void RecordVertices(const gfx::DrawRecorder::Draw& drawn)
{
    reportedVertices.push_back(drawn.batch->vertices);
}

// A far red square stored first and a nearer one stored second, in the colour given.
std::unique_ptr<World> TwoSectorWorld(Rgba nearColour)
{
    auto world = std::make_unique<World>(gfx::BoundingBox{{-10, -10, -10}, {10, 10, 20}});
    world->AddMaterial(PlainMaterial({255, 0, 0, 255}));
    world->AddMaterial(PlainMaterial(nearColour));
    // The index serves three purposes: it picks the depth, the stored position and the material,
    // so sector 0 is the far red square and sector 1 the near one.
    for (int i = 0; i < 2; ++i) {
        gfx::WorldSector sector;
        sector.vertices = Square(i == 0 ? 15.0f : 5.0f, 5.0f, 0xffffffff);
        sector.triangles = SquareTriangles();
        for (gfx::GeometryTriangle& t : sector.triangles) {
            t.material = uint16_t(i);
        }
        EXPECT_TRUE(world->AddSector(std::move(sector)));
    }
    return world;
}

// Opaque sectors may be drawn nearest first, but drawing everything they go as stored, and a translucent sector
// keeps its place behind the sectors stored before it.
TEST_F(GfxSceneTest, SectorsDrawingEverythingGoAsStoredAndBlendInTheirStoredOrder)
{
    std::unique_ptr<World> opaque = TwoSectorWorld({0, 255, 0, 255});
    reportedVertices.clear();
    gfx::DrawRecorder::Set(RecordVertices);
    gfx::Renderer::SetDrawEverything(true);
    Draw(*opaque);
    // Both global settings are put back before the ASSERT below, which could otherwise leave them
    // on for later tests.
    gfx::Renderer::SetDrawEverything(false);
    gfx::DrawRecorder::Set(nullptr);
    ASSERT_EQ(reportedVertices.size(), 2u);
    // The recorder sees pointers into the sectors' own vertex arrays, so an address is enough to
    // tell which sector was drawn.
    EXPECT_EQ(reportedVertices[0], opaque->GetSectors()[0].vertices.data());
    EXPECT_EQ(reportedVertices[1], opaque->GetSectors()[1].vertices.data());
    EXPECT_TRUE(Near(Probe(32, 32), {0, 255, 0, 255}));

    ClearTo({0, 0, 0, 255});
    std::unique_ptr<World> translucent = TwoSectorWorld({0, 0, 255, 128});
    Draw(*translucent);
    Rgba pixel = Probe(32, 32);
    // Blue at alpha 128 over red leaves 255 * 127/255 = 127 of red. If the nearer sector were
    // drawn first and stored its depth, the red behind it would be missing.
    EXPECT_NEAR(pixel.r, 127, 3);
    EXPECT_NEAR(pixel.b, 128, 3);
}

int reportedTriangles = 0;

void CountTriangles(const gfx::DrawRecorder::Draw& drawn)
{
    // The batches count indices, three to a triangle.
    reportedTriangles += drawn.batch->indexCount / 3;
}

// A sector in view draws only its blocks in view, also while a recorder is shown its draws; drawing everything, the
// whole sector, what the kit would draw without testing the blocks.
TEST_F(GfxSceneTest, ASectorDrawsOnlyItsBlocksInViewAndDrawingEverythingWhole)
{
    auto world = std::make_unique<World>(gfx::BoundingBox{{-10, -10, -10}, {50, 10, 10}});
    world->AddMaterial(PlainMaterial({255, 0, 0, 255}));
    gfx::WorldSector sector;
    sector.vertices = Square(5.0f, 1.0f, 0xffffffff);
    // At depth 5 the view reaches 5 units to either side, so this square, from x = 38 to 42, lies
    // far outside it.
    std::vector<gfx::Vertex3D> aside = Square(5.0f, 2.0f, 0xffffffff, 40.0f);
    sector.vertices.insert(sector.vertices.end(), aside.begin(), aside.end());
    sector.triangles = SquareTriangles();
    // The second square's vertices follow the first four, so its indices start at 4.
    std::vector<gfx::GeometryTriangle> asideTriangles = SquareTriangles(4);
    sector.triangles.insert(sector.triangles.end(), asideTriangles.begin(), asideTriangles.end());
    ASSERT_TRUE(world->AddSector(std::move(sector)));

    gfx::DrawRecorder::Set(CountTriangles);
    // The engine's counter keeps running across draws, so a draw is measured by the difference.
    int before = gfx::Engine::GetMetrics()->triangles;
    Draw(*world);
    EXPECT_EQ(gfx::Engine::GetMetrics()->triangles - before, 2);
    EXPECT_GT(Red(), 200);
    // The recorder was already set during the draw before, so its count starts again here.
    reportedTriangles = 0;
    gfx::Renderer::SetDrawEverything(true);
    Draw(*world);
    gfx::Renderer::SetDrawEverything(false);
    gfx::DrawRecorder::Set(nullptr);
    EXPECT_EQ(reportedTriangles, 4);

    // Turned to the side, the other square is drawn instead.
    frame.Rotate({0.0f, 1.0f, 0.0f}, 90.0f, gfx::Combine::Replace);
    before = gfx::Engine::GetMetrics()->triangles;
    Draw(*world);
    EXPECT_EQ(gfx::Engine::GetMetrics()->triangles - before, 2);
}

// A sector of squares, half size 1.5, each in its material; the triangles go in the order given, which is the
// order of the sector's runs.
struct PlacedSquare {
    float x;
    float y;
    uint16_t material;
    float z = 10.0f;
};

// Joins the squares into one sector. Square centres on x only, so y is added to each vertex
// afterwards.
gfx::WorldSector SquaresSector(const std::vector<PlacedSquare>& squares)
{
    gfx::WorldSector sector;
    for (const PlacedSquare& square : squares) {
        std::vector<gfx::Vertex3D> vertices = Square(square.z, 1.5f, 0xffffffff, square.x);
        for (gfx::Vertex3D& v : vertices) {
            v.position.y += square.y;
        }
        // The base index is the vertex count before this square is appended, so this has to come
        // before the insert below. The second square gets indices 4 to 7.
        std::vector<gfx::GeometryTriangle> triangles = SquareTriangles(uint16_t(sector.vertices.size()));
        for (gfx::GeometryTriangle& t : triangles) {
            t.material = square.material;
        }
        sector.vertices.insert(sector.vertices.end(), vertices.begin(), vertices.end());
        sector.triangles.insert(sector.triangles.end(), triangles.begin(), triangles.end());
    }
    return sector;
}

// Materials are added in the order of colours, so a PlacedSquare's material is an index into that
// list.
std::unique_ptr<World> SquaresWorld(const std::vector<std::vector<PlacedSquare>>& sectors,
                                    const std::vector<Rgba>& colours)
{
    auto world = std::make_unique<World>(gfx::BoundingBox{{-20, -20, -20}, {20, 20, 20}});
    for (const Rgba& colour : colours) {
        world->AddMaterial(PlainMaterial(colour));
    }
    for (const std::vector<PlacedSquare>& squares : sectors) {
        EXPECT_TRUE(world->AddSector(SquaresSector(squares)));
    }
    return world;
}

class GfxJoinedSectorsTest : public GfxSceneTest
{
protected:
    // The middle of a square at depth 10.
    Rgba At(float x, float y) { return Probe(int(32.0f - 3.2f * x), int(32.0f - 3.2f * y)); }
    // The calls of materials the worlds made, drawn in one camera update.
    int DrawCalls(const std::vector<const World*>& worlds)
    {
        // The counter is read around the Render calls alone, inside the update. A function that
        // returns a value cannot use ASSERT, so failures are recorded with EXPECT and the count
        // goes on.
        int before = gfx::Engine::GetMetrics()->materialChanges;
        EXPECT_TRUE(camera.BeginUpdate());
        for (const World* world : worlds) {
            EXPECT_TRUE(world->Render());
        }
        int calls = gfx::Engine::GetMetrics()->materialChanges - before;
        EXPECT_TRUE(camera.EndUpdate());
        return calls;
    }
};

// Opaque sectors in view draw each material once for all of them, from their own vertices, and show what each
// sector drawn by itself shows.
TEST_F(GfxJoinedSectorsTest, OpaqueSectorsDrawEachMaterialOnceAndShowWhatEachSectorShows)
{
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    std::vector<std::vector<PlacedSquare>> sectors;
    for (float x : {-6.0f, 0.0f, 6.0f}) {
        sectors.push_back({{x, 2.0f, 0}, {x, -2.0f, 1}});
    }
    std::unique_ptr<World> joined = SquaresWorld(sectors, {red, green});
    // Three sectors with two materials each would take six calls one by one; joined, each material
    // takes one.
    EXPECT_EQ(DrawCalls({joined.get()}), 2);
    // Kept before the target is cleared, as the reference for the same squares drawn from separate
    // worlds.
    std::vector<Rgba> picture = Picture();
    for (float x : {-6.0f, 0.0f, 6.0f}) {
        EXPECT_TRUE(Near(At(x, 2.0f), red));
        EXPECT_TRUE(Near(At(x, -2.0f), green));
    }

    ClearTo({0, 0, 0, 255});
    std::vector<std::unique_ptr<World>> apart;
    for (const std::vector<PlacedSquare>& squares : sectors) {
        apart.push_back(SquaresWorld({squares}, {red, green}));
    }
    EXPECT_EQ(DrawCalls({apart[0].get(), apart[1].get(), apart[2].get()}), 6);
    // The whole picture has to match exactly, so joining may not change even a pixel at an edge.
    EXPECT_TRUE(Picture() == picture);
}

// Two surfaces of a sector in one place show the one its runs draw last, whatever order another sector draws
// the same materials in.
TEST_F(GfxJoinedSectorsTest, CoincidingSurfacesShowTheRunEachSectorDrawsLast)
{
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    // The first sector draws blue and then red, the second red and then blue. No single order of
    // two calls suits both, but three do: blue of the first, red of both, blue of the second.
    // Without joining there would be four.
    std::unique_ptr<World> world =
        SquaresWorld({{{-4.0f, 0.0f, 1}, {-4.0f, 0.0f, 0}}, {{4.0f, 0.0f, 0}, {4.0f, 0.0f, 1}}}, {red, blue});
    EXPECT_EQ(DrawCalls({world.get()}), 3);
    EXPECT_TRUE(Near(At(-4.0f, 0.0f), red));
    EXPECT_TRUE(Near(At(4.0f, 0.0f), blue));
}

// With a translucent sector in view, every sector draws in the stored order: an opaque square stored after the
// translucent one and behind it stays hidden, though another sector before them both draws its material.
TEST_F(GfxJoinedSectorsTest, WithATranslucentSectorInViewTheSectorsDrawInTheirStoredOrder)
{
    // The sectors are a red square to the side, a translucent blue one at depth 5 and a red one
    // behind it at depth 15.
    std::unique_ptr<World> world = SquaresWorld({{{6.0f, 0.0f, 0}}, {{0.0f, 0.0f, 1, 5.0f}}, {{0.0f, 0.0f, 0, 15.0f}}},
                                                {{255, 0, 0, 255}, {0, 0, 255, 128}});
    // Joining the two red sectors would take two calls and draw the far red before the blue, which
    // would then let about 127 of it through. Three calls in stored order leave the far square
    // behind the depth of the blue one, so red stays 0.
    EXPECT_EQ(DrawCalls({world.get()}), 3);
    Rgba pixel = Probe(32, 32);
    EXPECT_NEAR(pixel.r, 0, 3);
    EXPECT_NEAR(pixel.b, 128, 3);
    EXPECT_TRUE(Near(At(6.0f, 0.0f), {255, 0, 0, 255}));
}

TEST_F(GfxSceneTest, LineTestsReportCrossingsNearestFirst)
{
    auto world = std::make_unique<World>(gfx::BoundingBox{{-10, -10, -10}, {30, 10, 10}});
    world->AddMaterial(PlainMaterial());
    // The farther wall is stored first, so a result in stored order would fail the distance
    // checks.
    for (float z : {8.0f, 4.0f}) {
        gfx::WorldSector wall;
        wall.vertices = Square(z, 2.0f, 0xff000000);
        wall.triangles = SquareTriangles();
        ASSERT_TRUE(world->AddSector(std::move(wall)));
    }
    std::vector<float> distances;
    // Returning true asks for further crossings; the second test returns false and gets just one.
    auto collect = [&](const gfx::LineHit& hit) {
        distances.push_back(hit.distance);
        return true;
    };
    // The point (0.5, 0.3) keeps off the diagonal that a wall's two triangles share, so each wall
    // is crossed in one triangle. Distances are fractions of the line: depth 4 on a line of length
    // 10 is 0.4.
    world->IntersectLine({0.5f, 0.3f, 0}, {0.5f, 0.3f, 10}, collect);
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_NEAR(distances[0], 0.4f, 1e-5f);
    EXPECT_NEAR(distances[1], 0.8f, 1e-5f);

    distances.clear();
    world->IntersectLine({0.5f, 0.3f, 0}, {0.5f, 0.3f, 10}, [&](const gfx::LineHit& hit) {
        distances.push_back(hit.distance);
        EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
        return false;
    });
    EXPECT_EQ(distances.size(), 1u);

    distances.clear();
    // Three misses: a line beside the walls, one lying in the plane of the nearer wall, and one
    // that ends at depth 3 before reaching it.
    world->IntersectLine({5, 0, 0}, {5, 0, 10}, collect);
    world->IntersectLine({-1, 0, 4}, {1, 0, 4}, collect);
    world->IntersectLine({0, 0, 0}, {0, 0, 3}, collect);
    EXPECT_TRUE(distances.empty());
}

// A line test passes over triangles wholly beside the line before its exact test; crossings at the ends of the
// line, at a triangle's edge and far from the origin are still found.
TEST_F(GfxSceneTest, LineTestsFindCrossingsAtTheirEndsAndNearEdges)
{
    auto world = std::make_unique<World>(gfx::BoundingBox{{-10, -10, -10}, {5010, 10, 10}});
    world->AddMaterial(PlainMaterial());
    for (float x : {0.0f, 5000.0f}) {
        gfx::WorldSector wall;
        wall.vertices = Square(4.0f, 2.0f, 0xff000000, x);
        wall.triangles = SquareTriangles();
        ASSERT_TRUE(world->AddSector(std::move(wall)));
    }
    struct Case {
        gfx::Vector from;
        gfx::Vector to;
        float distance; // below 0: no crossing
    };
    // The walls reach 2 units from their centres at x = 0 and x = 5000. Near 5000 neighbouring
    // floats are about 0.0005 apart, so the far case stays 0.01 from the edge where the near one
    // uses 0.001.
    const Case cases[] = {
        {{0.5f, 0.3f, 0.0f}, {0.5f, 0.3f, 4.0f}, 1.0f},            // ends on the wall
        {{0.5f, 0.3f, 4.0f}, {0.5f, 0.3f, 9.0f}, 0.0f},            // starts on it
        {{1.999f, 1.999f, 0.0f}, {1.999f, 1.999f, 10.0f}, 0.4f},   // inside a corner
        {{2.001f, 0.0f, 0.0f}, {2.001f, 0.0f, 10.0f}, -1.0f},      // just beside an edge
        {{-3.0f, 0.0f, 3.0f}, {3.0f, 0.0f, 5.0f}, 0.5f},           // slanting through
        {{5001.99f, 1.99f, 0.0f}, {5001.99f, 1.99f, 10.0f}, 0.4f}, // far from the origin
        {{5002.5f, 0.0f, 0.0f}, {5002.5f, 0.0f, 10.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        std::vector<float> distances;
        world->IntersectLine(c.from, c.to, [&](const gfx::LineHit& hit) {
            distances.push_back(hit.distance);
            return true;
        });
        // Names the case by its start point in any failure message from the loop.
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z);
        if (c.distance < 0.0f) {
            EXPECT_TRUE(distances.empty());
        } else {
            ASSERT_FALSE(distances.empty());
            // Only the first crossing is compared, because the slanting line meets the wall at its
            // middle, on the edge that both triangles share, and may be reported for each.
            EXPECT_NEAR(distances[0], c.distance, 1e-4f);
        }
    }
}

TEST_F(GfxSceneTest, WorldsRoundTripThroughTheirStreamAndReportMissingTextures)
{
    std::string folder = TempFolder("world");
    std::unique_ptr<gfx::Image> texture(gfx::Image::Create(1, 1, 24));
    texture->SetPixel(0, 0, {0, 255, 0, 255});
    ASSERT_TRUE(texture->Write((folder + "grass.bmp").c_str()));
    gfx::Image::SetSearchPath(folder.c_str());

    std::unique_ptr<World> world = SquareWorld(0xffffffff);
    // Only the name is set and no texture is loaded, so the one found after reading must have been
    // looked up by that name along the search path.
    world->GetMaterial(0)->textureName = "grass.bmp";
    world->AddMaterial(PlainMaterial());
    world->GetMaterial(1)->textureName = "missing.bmp";
    ASSERT_TRUE(world->WriteFile((folder + "level.bsp").c_str()));

    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead((folder + "level.bsp").c_str()));
    // FindChunk moves the stream to the world's data, which is where Read has to start.
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_WORLD));
    // Clears an error that an earlier step may have left, so that the one taken below comes from
    // Read.
    gfx::Engine::TakeError();
    std::unique_ptr<World> back(World::Read(*stream));
    ASSERT_NE(back, nullptr);
    // A missing texture does not make the read fail: the world comes back, the error is reported
    // once, and taking it resets it to 0. The material keeps its name but has no texture.
    EXPECT_EQ(gfx::Engine::TakeError(), gfx::Engine::ERROR_TEXTURES_MISSING);
    EXPECT_EQ(gfx::Engine::TakeError(), 0);
    ASSERT_EQ(back->GetSectors().size(), 1u);
    EXPECT_EQ(back->GetSectors()[0].triangles.size(), 2u);
    EXPECT_NE(back->GetMaterial(0)->GetTexture(), nullptr);
    EXPECT_EQ(back->GetMaterial(1)->GetTexture(), nullptr);
    EXPECT_EQ(back->GetMaterial(1)->textureName, "missing.bmp");
    Draw(*back);
    EXPECT_TRUE(Near(Probe(32, 32), {0, 255, 0, 255}));
}

TEST_F(GfxSceneTest, TheUvTransformIsReadAtEveryDraw)
{
    std::string folder = TempFolder("uv");
    std::unique_ptr<gfx::Image> texels(gfx::Image::Create(2, 1, 24));
    texels->SetPixel(0, 0, {255, 0, 0, 255});
    texels->SetPixel(1, 0, {0, 255, 0, 255});
    ASSERT_TRUE(texels->Write((folder + "track.bmp").c_str()));
    gfx::Image::SetSearchPath(folder.c_str());
    gfx::Texture* texture = gfx::Texture::Read("track.bmp", nullptr);
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<World> world = SquareWorld(0xffffffff);
    gfx::Material* material = world->GetMaterial(0);
    material->SetTexture(texture);
    // The material holds its own reference by now, so the one from Read is given up.
    texture->Release();
    gfx::SetRenderState(gfx::RenderState::TextureFilter, int(gfx::TextureFilter::Nearest));
    // The camera's right is the screen's left, so u runs from 0 on the right of the screen.
    Draw(*world);
    // Pixel 48 is x = -2.5 on a square from -5 to 5, so u is 0.25, in the red texel. A scroll of
    // 0.5 moves it to 0.75, in the green one.
    EXPECT_TRUE(Near(Probe(48, 32), {255, 0, 0, 255}));
    gfx::Matrix scroll;
    material->SetUvTransform(&scroll);
    EXPECT_EQ(material->GetEffect(), gfx::MaterialEffect::UvTransform);
    // The matrix is changed after it was handed over. The material has only its address, so the
    // next draw picks up the new value, and the matrix must stay alive until the transform is
    // removed.
    scroll.pos = {0.5f, 0.0f, 0.0f};
    Draw(*world);
    EXPECT_TRUE(Near(Probe(48, 32), {0, 255, 0, 255}));
    material->SetUvTransform(nullptr);
    EXPECT_EQ(material->GetEffect(), gfx::MaterialEffect::None);
}

TEST_F(GfxSceneTest, AnEnvironmentMapAddsItsReflection)
{
    std::string folder = TempFolder("environment");
    std::unique_ptr<gfx::Image> sky(gfx::Image::Create(1, 1, 24));
    sky->SetPixel(0, 0, {0, 0, 255, 255});
    ASSERT_TRUE(sky->Write((folder + "sky.bmp").c_str()));
    gfx::Image::SetSearchPath(folder.c_str());
    // Black prelit vertices without lights leave the reflection as the only source of colour.
    std::unique_ptr<World> world = SquareWorld(0xff000000);
    gfx::Material* material = world->GetMaterial(0);
    material->environmentName = "sky.bmp";
    // No texture is passed, so the stream carries the name and the strength, and the map is loaded
    // when the world is read back.
    material->SetEnvironmentMap(nullptr, 0.5f);
    ASSERT_TRUE(world->WriteFile((folder + "shiny.bsp").c_str()));
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead((folder + "shiny.bsp").c_str()));
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_WORLD));
    std::unique_ptr<World> back(World::Read(*stream));
    ASSERT_NE(back, nullptr);
    gfx::Frame environmentFrame;
    back->GetMaterial(0)->SetEnvironmentFrame(&environmentFrame);
    EXPECT_EQ(back->GetMaterial(0)->GetEffect(), gfx::MaterialEffect::EnvironmentMap);
    ASSERT_NE(back->GetMaterial(0)->GetEnvironmentMap(), nullptr);
    Draw(*back);
    // The map is a single blue texel, so the reflected direction does not matter; at strength 0.5
    // it adds 0.5 * 255, about 128.
    EXPECT_TRUE(Near(Probe(32, 32), {0, 0, 128, 255}));
}

TEST_F(GfxSceneTest, BrokenWorldAndClumpStreamsFailWithALogLine)
{
    std::string folder = TempFolder("broken");
    std::unique_ptr<World> world = SquareWorld(0xffffffff);
    std::string name = folder + "level.bsp";
    ASSERT_TRUE(world->WriteFile(name.c_str()));
    std::filesystem::resize_file(name, std::filesystem::file_size(name) - 10);
    // The chunk header now claims more than the file holds.
    std::unique_ptr<gfx::Stream> cut(gfx::Stream::OpenRead(name.c_str()));
    EXPECT_FALSE(cut->FindChunk(gfx::CHUNK_WORLD));

    // A triangle pointing past its vertices.
    gfx::WorldSector bad;
    bad.vertices = Square(5.0f, 1.0f, 0);
    // The square has vertices 0 to 3, so index 9 is out of range and the sector is refused.
    bad.triangles = {{{0, 1, 9}, 0}};
    EXPECT_FALSE(world->AddSector(bad));
    std::unique_ptr<gfx::Stream> writer(gfx::Stream::OpenWrite(name.c_str()));
    writer->BeginChunk(gfx::CHUNK_CLUMP);
    // Two frames are announced, so the loop writes two records. Parent -1 marks the root, while 5
    // lies beyond the two frames and must make the read fail.
    writer->WriteU32(2);
    for (int32_t parent : {-1, 5}) {
        writer->WriteI32(parent);
        for (int i = 0; i < 12; ++i) {
            writer->WriteFloat(0.0f);
        }
        writer->WriteU32(0);
    }
    writer->EndChunk();
    // The file has to be closed before it is opened again, so that everything written can be read.
    ASSERT_TRUE(writer->Close());
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(name.c_str()));
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_CLUMP));
    EXPECT_EQ(gfx::Clump::Read(*stream), nullptr);
    EXPECT_TRUE(log.Contains("bad parent"));
}

std::unique_ptr<gfx::Clump> ThreeSquares()
{
    auto clump = std::make_unique<gfx::Clump>();
    clump->SetFrame(new gfx::Frame());
    // Index 2 is the square in the middle of the view; the other two, 20 units to either side at
    // depth 5, are outside it.
    for (float x : {-20.0f, 20.0f, 0.0f}) {
        AddSquareAtomic(*clump, {x, 0.0f, 0.0f}, Square(5.0f, 1.0f, 0xffffffff));
    }
    return clump;
}

TEST_F(GfxSceneTest, ClumpsRoundTripCloneAndDraw)
{
    std::unique_ptr<gfx::Clump> clump = ThreeSquares();
    ASSERT_EQ(clump->GetAtomics().size(), 3u);
    EXPECT_EQ(camera.TestSphere(clump->GetAtomics()[0]->GetWorldBoundingSphere().centre, 1.0f),
              gfx::FrustumTest::Outside);
    Draw(*clump);
    EXPECT_TRUE(Near(Probe(32, 32), {255, 255, 255, 255}));

    std::string name = TempFolder("clump") + "model.dff";
    ASSERT_TRUE(clump->WriteFile(name.c_str()));
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(name.c_str()));
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_CLUMP));
    std::unique_ptr<gfx::Clump> back(gfx::Clump::Read(*stream));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetAtomics().size(), 3u);
    // The atomics' frames come back as children of the root, and the atomics keep their order, so
    // index 1 is still the one at x = 20.
    EXPECT_EQ(back->GetFrame()->GetChildren().size(), 3u);
    EXPECT_NEAR(back->GetAtomics()[1]->GetWorldBoundingSphere().centre.x, 20.0f, 1e-4f);

    std::unique_ptr<gfx::Clump> clone(clump->Clone());
    // A clone shares the geometry but has frames of its own, so moving it leaves the original in
    // place.
    EXPECT_EQ(clone->GetAtomics()[2]->GetGeometry(), clump->GetAtomics()[2]->GetGeometry());
    EXPECT_NE(clone->GetFrame(), clump->GetFrame());
    clone->GetFrame()->Translate({0.0f, 50.0f, 0.0f}, gfx::Combine::Replace);
    EXPECT_NEAR(clump->GetAtomics()[2]->GetWorldBoundingSphere().centre.y, 0.0f, 1e-5f);
    // With the original gone, the shared geometry lives on through the clone's reference, and the
    // draw below relies on that.
    clump.reset();
    ClearTo({0, 0, 0, 255});
    clone->GetFrame()->Translate({0.0f, 0.0f, 0.0f}, gfx::Combine::Replace);
    Draw(*clone);
    EXPECT_TRUE(Near(Probe(32, 32), {255, 255, 255, 255}));
}

TEST_F(GfxSceneTest, EditedVerticesShowAfterUnlock)
{
    std::unique_ptr<gfx::Clump> clump = ThreeSquares();
    gfx::Geometry* geometry = clump->GetAtomics()[2]->GetGeometry();
    // Drawn once before the edit, so that anything kept from this draw would show up later as an
    // unmoved square.
    Draw(*clump);
    EXPECT_TRUE(Near(Probe(32, 32), {255, 255, 255, 255}));
    gfx::Vertex3D* vertices = geometry->Lock();
    for (int i = 0; i < 4; ++i) {
        // Moved up by 3, the square spans y from 2 to 4 and no longer covers the middle of the
        // view.
        vertices[i].position.y += 3.0f;
    }
    geometry->Unlock();
    ClearTo({0, 0, 0, 255});
    Draw(*clump);
    EXPECT_TRUE(Near(Probe(32, 32), {0, 0, 0, 255}));
    // Unlock also brings the bounding sphere up to date; a stale one would let the square be
    // culled by its old position.
    EXPECT_NEAR(geometry->GetBoundingSphere().centre.y, 3.0f, 1e-5f);
}

TEST_F(GfxSceneTest, ThePlaceholderDrawsNothing)
{
    std::unique_ptr<gfx::Clump> placeholder(gfx::Clump::CreatePlaceholder());
    ASSERT_EQ(placeholder->GetAtomics().size(), 1u);
    // The single atomic has an empty bounding sphere, yet rendering and cloning it have to succeed
    // as for a full model.
    EXPECT_EQ(placeholder->GetAtomics()[0]->GetWorldBoundingSphere().radius, 0.0f);
    Draw(*placeholder);
    EXPECT_TRUE(Near(Probe(32, 32), {0, 0, 0, 255}));
    std::unique_ptr<gfx::Clump> clone(placeholder->Clone());
    EXPECT_EQ(clone->GetAtomics().size(), 1u);
}

} // namespace
} // namespace gfxtest
