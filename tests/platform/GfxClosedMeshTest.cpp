// A closed surface drawn opaque hides its own faces turned away from the camera, so the kit leaves them out. A
// box of six colours with a loose square beside it is drawn placed plainly, turned, mirrored and around the
// camera, wound either way round: each picture must equal the one of the same triangles drawn with every face.
#include "tests/platform/GfxSceneSupport.h"
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Renderer.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace gfxtest
{
namespace
{

using gfx::IndexRange;
using gfx::Rgba;
using gfx::Vector;

struct Face {
    Vector normal;
    Vector u; // u x v = normal
    Vector v;
    Rgba colour;
};

const Face FACES[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {255, 0, 0, 255}},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 255, 0, 255}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 255, 255}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {255, 255, 0, 255}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {255, 0, 255, 255}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 255, 255, 255}},
};

// Four corners counter-clockwise round the normal, two triangles.
void AddSquare(gfx::Geometry& geometry, const Vector& centre, const Vector& u, const Vector& v, const Rgba& colour,
               bool inward)
{
    uint16_t first = uint16_t(geometry.vertices.size());
    const float us[4] = {-1, 1, 1, -1};
    const float vs[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        gfx::Vertex3D vertex;
        vertex.position = centre + u * us[i] + v * vs[i];
        vertex.normal = Cross(u, v);
        vertex.colour = gfx::PackArgb(colour);
        geometry.vertices.push_back(vertex);
    }
    for (gfx::GeometryTriangle t : SquareTriangles(first)) {
        if (inward) {
            std::swap(t.vertex[1], t.vertex[2]);
        }
        geometry.triangles.push_back(t);
    }
}

void AddBox(gfx::Geometry& geometry, const Vector& centre, float half, bool inward)
{
    for (const Face& face : FACES) {
        AddSquare(geometry, centre + face.normal * half, face.u * half, face.v * half, face.colour, inward);
    }
}

// A grey square that faces away from a camera on -z and a box of half size 1 at the origin beside it.
gfx::Geometry* BoxAndSquare(bool inward)
{
    gfx::Geometry* geometry = new gfx::Geometry();
    AddSquare(*geometry, {1.6f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {128, 128, 128, 255}, false);
    AddBox(*geometry, {}, 1.0f, inward);
    geometry->AddMaterial(PlainMaterial());
    return geometry;
}

using Parts = std::vector<std::pair<int, int>>;

Parts PartsOf(const std::vector<IndexRange>& ranges)
{
    Parts parts;
    for (const IndexRange& range : ranges) {
        parts.push_back({range.first, range.count});
    }
    return parts;
}

// The parts found in the first run of a geometry once it is unlocked, as after loading.
gfx::MaterialRun ClosedPartsOf(gfx::Geometry& geometry)
{
    geometry.AddMaterial(PlainMaterial());
    geometry.Unlock();
    return geometry.GetRuns().at(0);
}

TEST(GfxClosedParts, TrianglesClosingAVolumeAreFoundAndTheirWinding)
{
    struct Case {
        const char* name;
        void (*build)(gfx::Geometry&);
        int winding;
        Parts closed;
        Parts open;
    };
    const Case cases[] = {
        {"a box",
         [](gfx::Geometry& g) {
             AddBox(g, {0, 0, 3}, 1, false);
         },
         1, Parts{{0, 36}}, Parts{}},
        {"a box wound inward",
         [](gfx::Geometry& g) {
             AddBox(g, {0, 0, 3}, 1, true);
         },
         -1, Parts{{0, 36}}, Parts{}},
        {"a square, then a box",
         [](gfx::Geometry& g) {
             AddSquare(g, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, false);
             AddBox(g, {0, 0, 3}, 1, false);
         },
         1, Parts{{6, 36}}, Parts{{0, 6}}},
        {"a box wound outward, one inward, one outward",
         [](gfx::Geometry& g) {
             AddBox(g, {0, 0, 3}, 1, false);
             AddBox(g, {5, 0, 3}, 1, true);
             AddBox(g, {9, 0, 3}, 1, false);
         },
         1, Parts{{0, 36}, {72, 36}}, Parts{{36, 36}}},
        {"a square drawn on both sides encloses nothing",
         [](gfx::Geometry& g) {
             AddSquare(g, {0, 0, 3}, {1, 0, 0}, {0, 1, 0}, {}, false);
             AddSquare(g, {0, 0, 3}, {0, 1, 0}, {1, 0, 0}, {}, false);
         },
         0, Parts{}, Parts{}},
        {"a box with one face doubled",
         [](gfx::Geometry& g) {
             AddBox(g, {0, 0, 3}, 1, false);
             AddSquare(g, {1, 0, 3}, {0, 1, 0}, {0, 0, 1}, {}, false);
         },
         0, Parts{}, Parts{}},
        {"a box with a corner not a number",
         [](gfx::Geometry& g) {
             AddBox(g, {0, 0, 3}, 1, false);
             g.vertices[5].position.y = std::numeric_limits<float>::quiet_NaN();
         },
         0, Parts{}, Parts{}},
    };
    for (const Case& c : cases) {
        gfx::Geometry* geometry = new gfx::Geometry();
        c.build(*geometry);
        gfx::MaterialRun run = ClosedPartsOf(*geometry);
        EXPECT_EQ(run.winding, c.winding) << c.name;
        EXPECT_EQ(PartsOf(run.closedParts), c.closed) << c.name;
        EXPECT_EQ(PartsOf(run.openParts), c.open) << c.name;
        geometry->Release();
    }
}

TEST(GfxClosedParts, AnEditAfterLoadingTrustsNoClosedPart)
{
    gfx::Geometry* geometry = new gfx::Geometry();
    AddBox(*geometry, {0, 0, 3}, 1, false);
    EXPECT_EQ(ClosedPartsOf(*geometry).winding, 1);
    geometry->Lock();
    geometry->Unlock();
    EXPECT_EQ(geometry->GetRuns().at(0).winding, 0);
    EXPECT_TRUE(geometry->GetRuns().at(0).closedParts.empty());
    geometry->Release();
}

class GfxClosedMeshTest : public GfxTest
{
protected:
    std::vector<Rgba> Draw(gfx::Geometry* geometry, const gfx::Matrix& placement)
    {
        gfx::Frame place;
        place.Transform(placement, gfx::Combine::Replace);
        gfx::Atomic atomic(&place, geometry);
        ClearTo({0, 0, 0, 255});
        EXPECT_TRUE(camera.BeginUpdate());
        EXPECT_TRUE(atomic.Render());
        EXPECT_TRUE(camera.EndUpdate());
        return Picture();
    }

    // The picture of the loaded geometry against the one of the same triangles once edited, which draws every face.
    void ExpectSamePicture(bool inward, const gfx::Matrix& placement, const char* name)
    {
        gfx::Geometry* loaded = BoxAndSquare(inward);
        loaded->Unlock();
        ASSERT_EQ(loaded->GetRuns().at(0).closedParts.size(), 1u);
        gfx::Geometry* edited = BoxAndSquare(inward);
        edited->Unlock();
        edited->Unlock();
        std::vector<Rgba> culled = Draw(loaded, placement);
        std::vector<Rgba> whole = Draw(edited, placement);
        int differing = 0;
        for (size_t i = 0; i < culled.size(); ++i) {
            differing += IsNear(culled[i], whole[i], 1) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << name << (inward ? ", wound inward" : "");
        loaded->Release();
        edited->Release();
    }
};

gfx::Matrix Turned(const Vector& at)
{
    gfx::Matrix m = gfx::Matrix::Rotation({0, 1, 0}, 35.0f) * gfx::Matrix::Rotation({1, 0, 0}, 25.0f);
    m.pos = at;
    return m;
}

TEST_F(GfxClosedMeshTest, ABoxLeftWithoutItsHiddenFacesShowsAsWithThemPlacedAnyWay)
{
    gfx::Matrix mirrored = Turned({0, 0, 5});
    mirrored.right = mirrored.right * -1.0f;
    const std::pair<const char*, gfx::Matrix> placements[] = {
        {"ahead", gfx::Matrix::Translation({0, 0, 5})},
        {"turned", Turned({0, 0, 5})},
        {"mirrored", mirrored},
        {"around the camera", Turned({0.2f, 0.1f, 0.3f})},
        {"its near face by the near plane", gfx::Matrix::Translation({0, 0, 1.05f})},
    };
    for (bool inward : {false, true}) {
        for (const auto& [name, placement] : placements) {
            ExpectSamePicture(inward, placement, name);
        }
    }
}

std::vector<int> listenedWindings; // per draw, its closed winding

void ListenWinding(const gfx::DrawRecorder::Draw& drawn)
{
    listenedWindings.push_back(drawn.batch->closedWinding);
}

// The box is drawn without its hidden faces, also while a recorder is shown the draws; drawing everything, the run in
// one draw with every face, in the same picture.
TEST_F(GfxClosedMeshTest, DrawingEverythingAClosedPartIsDrawnWithEveryFace)
{
    gfx::Geometry* loaded = BoxAndSquare(false);
    loaded->Unlock();
    gfx::DrawRecorder::Set(ListenWinding);
    listenedWindings.clear();
    std::vector<Rgba> culled = Draw(loaded, Turned({0, 0, 5}));
    EXPECT_EQ(listenedWindings, (std::vector<int>{1, 0}));
    listenedWindings.clear();
    gfx::Renderer::SetDrawEverything(true);
    EXPECT_EQ(Draw(loaded, Turned({0, 0, 5})), culled);
    gfx::Renderer::SetDrawEverything(false);
    gfx::DrawRecorder::Set(nullptr);
    EXPECT_EQ(listenedWindings, (std::vector<int>{0}));
    loaded->Release();
}

// Seen from the camera a triangle of a closed surface whose corners turn the other way from its front
// faces is turned away: it is left out, and the triangle turned towards the camera is drawn.
TEST_F(GfxClosedMeshTest, TheKitLeavesOutTheFacesOfAClosedSurfaceTurnedAwayFromTheCamera)
{
    gfx::Material* material = PlainMaterial();
    gfx::Renderer::LightSet lights;
    for (int winding : {1, -1}) {
        // Its corners run counter-clockwise round -z, towards the camera.
        std::vector<gfx::Vertex3D> vertices = Square(5.0f, 1.0f, gfx::PackArgb({255, 255, 255, 255}));
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        gfx::Renderer::Shading shading;
        shading.material = material;
        shading.lights = &lights;
        gfx::Renderer::Batch batch;
        batch.vertices = vertices.data();
        batch.vertexCount = 4;
        batch.indices = indices;
        batch.indexCount = 6;
        batch.shading = &shading;
        batch.closedWinding = winding;
        ClearTo({0, 0, 0, 255});
        ASSERT_TRUE(camera.BeginUpdate());
        EXPECT_TRUE(gfx::Renderer::Draw(batch));
        EXPECT_TRUE(camera.EndUpdate());
        EXPECT_TRUE(Near(Probe(SIZE / 2, SIZE / 2), winding > 0 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}))
            << "winding " << winding;
    }
    delete material;
}

} // namespace
} // namespace gfxtest
