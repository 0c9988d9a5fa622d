// What a camera's occlusion buffer turns away is what the device would not show. The wall, a panel each side
// of a gap (one with a corner cut off), and a floor that reaches behind the camera are drawn; then boxes behind, beside
// and in front of them, through the gap, under the floor and across the near plane. That picture must equal the one
// where the boxes are drawn before the wall, when nothing hides them yet, while only the wholly hidden boxes are left
// out.
#include "tests/platform/GfxSceneSupport.h"
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/World.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace gfxtest
{
namespace
{

using gfx::Rgba;
using gfx::Vector;

// Four corners, in order round the quad.
struct Quad {
    Vector corners[4];
    Rgba colour;
};

// A square facing the camera, centred at the point.
Quad Facing(const Vector& centre, float half, const Rgba& colour)
{
    return {{{centre.x - half, centre.y + half, centre.z},
             {centre.x + half, centre.y + half, centre.z},
             {centre.x + half, centre.y - half, centre.z},
             {centre.x - half, centre.y - half, centre.z}},
            colour};
}

const Quad WALL[] = {
    {{{-8, 2, 10}, {-1, 8, 10}, {-1, -8, 10}, {-8, -8, 10}}, {200, 200, 200, 255}}, // its top left corner cut off
    {{{1, 8, 10}, {8, 8, 10}, {8, -8, 10}, {1, -8, 10}}, {200, 200, 200, 255}},
    {{{-60, -3, -5}, {60, -3, -5}, {60, -3, 60}, {-60, -3, 60}}, {90, 60, 30, 255}},
};

// The two wholly hidden ones first.
const Quad BOXES[] = {
    Facing({-8, 0, 20}, 0.5f, {255, 0, 0, 255}),       // behind the left panel
    Facing({0, -5, 8}, 0.25f, {255, 0, 255, 255}),     // under the floor
    Facing({18, 0, 20}, 0.5f, {0, 255, 0, 255}),       // beside the wall
    Facing({-3, 0, 6}, 0.5f, {0, 0, 255, 255}),        // in front of the wall
    Facing({3, -2.75f, 9}, 0.25f, {255, 128, 0, 255}), // on the floor, nearer than the floor's far side
    Facing({0, 0, 20}, 3.0f, {255, 255, 0, 255}),      // partly seen through the gap
    Facing({-12, 12, 20}, 0.5f, {128, 0, 255, 255}),   // behind where the left panel's corner is cut off
    {{{2, -2.5f, -1}, {2, -1.5f, -1}, {2, -1.5f, 4}, {2, -2.5f, 4}}, {0, 255, 255, 255}}, // across the near plane
};
constexpr int HIDDEN_BOXES = 2;
constexpr int BOX_TRIANGLES = 2 * int(std::size(BOXES));

std::vector<gfx::Vertex3D> VerticesOf(const Quad& quad, const Vector& offset = {})
{
    std::vector<gfx::Vertex3D> vertices(4);
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = quad.corners[i] - offset;
        vertices[i].colour = gfx::PackArgb(quad.colour);
    }
    return vertices;
}

// Each quad a sector of its own, in a material of its own colour.
template <size_t N> std::unique_ptr<gfx::World> WorldOf(const Quad (&quads)[N])
{
    auto world = std::make_unique<gfx::World>(gfx::BoundingBox{{-100, -100, -100}, {100, 100, 100}});
    for (size_t i = 0; i < N; ++i) {
        world->AddMaterial(PlainMaterial());
        gfx::WorldSector sector;
        sector.vertices = VerticesOf(quads[i]);
        sector.triangles = SquareTriangles();
        for (gfx::GeometryTriangle& t : sector.triangles) {
            t.material = uint16_t(i);
        }
        EXPECT_TRUE(world->AddSector(std::move(sector)));
    }
    return world;
}

// The boxes as atomics of one clump, each placed by a frame at its middle.
std::unique_ptr<gfx::Clump> ClumpOfBoxes()
{
    auto clump = std::make_unique<gfx::Clump>();
    clump->SetFrame(new gfx::Frame());
    for (const Quad& quad : BOXES) {
        Vector middle = (quad.corners[0] + quad.corners[2]) * 0.5f;
        AddSquareAtomic(*clump, middle, VerticesOf(quad, middle));
    }
    return clump;
}

int listenedTriangles = 0;

void CountListened(const gfx::DrawRecorder::Draw& drawn)
{
    listenedTriangles += drawn.batch->indexCount / 3;
}

class GfxOcclusionTest : public GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        wall = WorldOf(WALL);
        boxWorld = WorldOf(BOXES);
        boxClump = ClumpOfBoxes();
    }

    // Draws in one camera update and returns the triangles the boxes drew.
    int Draw(const std::function<void()>& wallPart, const std::function<void()>& boxPart, bool boxesFirst)
    {
        ClearTo({0, 0, 0, 255});
        EXPECT_TRUE(camera.BeginUpdate());
        if (!boxesFirst) {
            wallPart();
        }
        int before = gfx::Engine::GetMetrics()->triangles;
        boxPart();
        int drawn = gfx::Engine::GetMetrics()->triangles - before;
        if (boxesFirst) {
            wallPart();
        }
        EXPECT_TRUE(camera.EndUpdate());
        return drawn;
    }

    // The same picture both ways, and only the hidden boxes left out with the wall drawn first.
    void ExpectHiddenBoxesLeftOut(const std::function<void()>& boxPart)
    {
        auto wallPart = [this] { EXPECT_TRUE(wall->Render()); };
        EXPECT_EQ(Draw(wallPart, boxPart, true), BOX_TRIANGLES);
        std::vector<Rgba> unhidden = Picture();
        EXPECT_EQ(Draw(wallPart, boxPart, false), BOX_TRIANGLES - 2 * HIDDEN_BOXES);
        std::vector<Rgba> culled = Picture();
        int differing = 0;
        for (size_t i = 0; i < culled.size(); ++i) {
            differing += IsNear(culled[i], unhidden[i], 1) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0);
        // Every box shows somewhere but the hidden ones.
        for (size_t box = 0; box < std::size(BOXES); ++box) {
            bool seen = std::find_if(culled.begin(), culled.end(), [&](const Rgba& pixel) {
                            return IsNear(pixel, BOXES[box].colour, 1);
                        }) != culled.end();
            EXPECT_EQ(seen, box >= size_t(HIDDEN_BOXES)) << "box " << box;
        }
        // A recorder alone leaves them out too; drawing everything, it is shown every box drawn, in the same picture.
        gfx::DrawRecorder::Set(CountListened);
        EXPECT_EQ(Draw(wallPart, boxPart, false), BOX_TRIANGLES - 2 * HIDDEN_BOXES);
        listenedTriangles = 0;
        gfx::Renderer::SetDrawEverything(true);
        EXPECT_EQ(Draw(wallPart, boxPart, false), BOX_TRIANGLES);
        gfx::Renderer::SetDrawEverything(false);
        gfx::DrawRecorder::Set(nullptr);
        EXPECT_EQ(listenedTriangles, BOX_TRIANGLES + 2 * int(std::size(WALL)));
        EXPECT_EQ(Picture(), culled);
    }

    std::unique_ptr<gfx::World> wall;
    std::unique_ptr<gfx::World> boxWorld;
    std::unique_ptr<gfx::Clump> boxClump;
};

TEST_F(GfxOcclusionTest, BlocksOfAWorldWhollyBehindTheWallAreLeftOutAndThePictureStays)
{
    ExpectHiddenBoxesLeftOut([this] { EXPECT_TRUE(boxWorld->Render()); });
}

TEST_F(GfxOcclusionTest, AtomicsWhollyBehindTheWallAreLeftOutAndThePictureStays)
{
    ExpectHiddenBoxesLeftOut([this] { EXPECT_TRUE(boxClump->Render()); });
}

// The wall hides nothing when the device may draw it with holes, cull its faces or leave its depth unwritten,
// or once the depth raster was cleared or written without its test after it.
TEST_F(GfxOcclusionTest, NothingIsHiddenWhereTheDepthRasterMayNotHoldTheWall)
{
    struct Case {
        const char* what;
        std::function<void()> afterWall; // render states are set for the wall's draw and put back after it
        gfx::RenderState state = gfx::RenderState::ZWrite;
        gfx::StateValue value = 1;
    };
    const Case cases[] = {
        {"alpha test", nullptr, gfx::RenderState::AlphaFunction, int(gfx::Compare::GreaterEqual)},
        {"faces culled", nullptr, gfx::RenderState::CullMode, int(gfx::CullMode::Back)},
        {"no depth writes", nullptr, gfx::RenderState::ZWrite, 0},
        {"depth cleared",
         [this] {
             camera.Clear({0, 0, 0, 255}, gfx::CLEAR_DEPTH);
         }},
        {"depth written untested",
         [this] {
             gfx::SetRenderState(gfx::RenderState::ZTest, 0);
             DrawQuad(50.0f, 60.0f, {10, 10, 10, 255});
             gfx::SetRenderState(gfx::RenderState::ZTest, 1);
         }},
    };
    for (const Case& c : cases) {
        auto wallPart = [&] {
            gfx::StateValue kept = gfx::GetRenderState(c.state);
            gfx::SetRenderState(c.state, c.value);
            EXPECT_TRUE(wall->Render());
            gfx::SetRenderState(c.state, kept);
            if (c.afterWall) {
                EXPECT_TRUE(camera.EndUpdate());
                c.afterWall();
                EXPECT_TRUE(camera.BeginUpdate());
            }
        };
        EXPECT_EQ(Draw(
                      wallPart, [this] { boxWorld->Render(); }, false),
                  BOX_TRIANGLES)
            << c.what;
        EXPECT_EQ(Draw(
                      wallPart, [this] { boxClump->Render(); }, false),
                  BOX_TRIANGLES)
            << c.what;
    }
    // The wall as it is hides the two again.
    EXPECT_EQ(Draw([this] { wall->Render(); }, [this] { boxWorld->Render(); }, false),
              BOX_TRIANGLES - 2 * HIDDEN_BOXES);
}

// A panel's two triangles, each with corners of its own, hide together a box seen across the edge they share,
// which neither hides alone.
TEST_F(GfxOcclusionTest, TwoTrianglesMeetingAtAnEdgeHideWhatLiesBehindTheEdge)
{
    const Quad panel = WALL[1];
    const Quad box[] = {Facing({9, 0, 20}, 0.5f, {255, 0, 0, 255})}; // behind the panel's middle
    auto world = std::make_unique<gfx::World>(gfx::BoundingBox{{-100, -100, -100}, {100, 100, 100}});
    world->AddMaterial(PlainMaterial());
    gfx::WorldSector sector;
    for (int corner : {0, 1, 2, 0, 2, 3}) {
        sector.vertices.push_back(VerticesOf(panel)[corner]);
    }
    sector.triangles = {{{0, 1, 2}, 0}, {{3, 4, 5}, 0}};
    ASSERT_TRUE(world->AddSector(std::move(sector)));
    std::unique_ptr<gfx::World> boxes = WorldOf(box);
    EXPECT_EQ(Draw([&] { world->Render(); }, [&] { boxes->Render(); }, false), 0);
}

std::vector<gfx::Vector> listenedTops; // per draw, its highest vertex

void RecordListened(const gfx::DrawRecorder::Draw& drawn)
{
    const auto* vertices = static_cast<const gfx::Vertex3D*>(drawn.batch->vertices);
    gfx::Vector top = vertices[0].position;
    for (int i = 1; i < drawn.batch->vertexCount; ++i) {
        top = vertices[i].position.y > top.y ? vertices[i].position : top;
    }
    listenedTops.push_back(top);
}

// A posed model the wall hides is not posed in the frame; drawing everything, it is posed and drawn in its place
// between the draws before and after it.
TEST_F(GfxOcclusionTest, AHiddenPosedModelDrawingEverythingIsPosedInItsPlace)
{
    const Quad after[] = {Facing({-3, 0, 6}, 0.5f, {0, 0, 255, 255})}; // in front of the wall
    std::unique_ptr<gfx::World> front = WorldOf(after);
    // The bar in its bind pose, moved behind the left panel.
    std::unique_ptr<gfx::Clump> bar = SkinnedBar();
    Prepare(*bar);
    bar->GetFrame()->Translate({-9, -2, 20}, gfx::Combine::Replace);
    auto barAndFront = [&] {
        EXPECT_TRUE(bar->Render());
        EXPECT_TRUE(front->Render());
    };
    EXPECT_EQ(Draw([this] { EXPECT_TRUE(wall->Render()); }, barAndFront, false), 2);
    listenedTops.clear();
    gfx::DrawRecorder::Set(RecordListened);
    gfx::Renderer::SetDrawEverything(true);
    Draw([this] { EXPECT_TRUE(wall->Render()); }, barAndFront, false);
    gfx::Renderer::SetDrawEverything(false);
    gfx::DrawRecorder::Set(nullptr);
    // Shown after the wall and before the quad in front, with the bar's top row where its pose puts it.
    ASSERT_EQ(listenedTops.size(), std::size(WALL) + 2);
    gfx::Vector barTop = listenedTops[std::size(WALL)];
    EXPECT_NEAR(barTop.y, 0.0f, 1e-4f);
    EXPECT_NEAR(barTop.z, 25.0f, 1e-4f);
    EXPECT_NEAR(listenedTops.back().z, 6.0f, 1e-4f);
}

} // namespace
} // namespace gfxtest
