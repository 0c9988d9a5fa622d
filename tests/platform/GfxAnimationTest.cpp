/*
 * Poses a skinned two-node bar and judges the result by pixels that are lit in one pose and dark
 * in another. Control runs from an animation through the hierarchy's interpolator, where AddTime
 * computes the poses, to UpdateMatrices, which has to be called before Draw shows them. The
 * interpolator refers to the animation without copying it, so the animation must stay alive while
 * in use. Further tests send models, animations and splines through files, including cut and
 * damaged ones.
 */
#include "tests/platform/GfxSceneSupport.h"
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Skin.h"
#include "platform/gfx/Spline.h"
#include "platform/gfx/Stream.h"

#include <cmath>

namespace gfxtest
{
namespace
{

using gfx::Hierarchy;
using gfx::Matrix;
using gfx::Quaternion;
using gfx::Vector;

class GfxAnimationTest : public GfxTest
{
protected:
    // Clearing to black first means a lit probe can come only from this draw. A failed ASSERT
    // leaves the helper, not the test.
    void Draw(const gfx::Clump& clump)
    {
        ClearTo({0, 0, 0, 255});
        ASSERT_TRUE(camera.BeginUpdate());
        EXPECT_TRUE(clump.Render());
        EXPECT_TRUE(camera.EndUpdate());
    }
    // Probes on the straight bar's top, the half bend and the full bend.
    bool Straight() { return Probe(32, 20).r > 200; }
    // The tests pair a lit probe with a dark one, so a bar drawn in the wrong pose cannot pass by
    // covering a single point.
    bool Half() { return Probe(35, 22).r > 200; }
    bool Bent() { return Probe(37, 25).r > 200; }
};

TEST_F(GfxAnimationTest, ASkinnedBarShowsItsBindPoseThenFollowsTheAnimation)
{
    std::unique_ptr<gfx::Clump> bar = SkinnedBar();
    Hierarchy* hierarchy = Prepare(*bar);
    Draw(*bar);
    EXPECT_TRUE(Straight());
    EXPECT_FALSE(Bent());

    gfx::Animation bend = Bend();
    hierarchy->SetFlags(SKELETON_FLAGS);
    ASSERT_TRUE(hierarchy->GetInterpolator().SetAnimation(&bend));
    hierarchy->GetInterpolator().AddTime(1.0f);
    hierarchy->UpdateMatrices();
    Draw(*bar);
    EXPECT_TRUE(Bent());
    EXPECT_FALSE(Straight());

    // AddTime is relative and accepts negative steps: 1.0 - 0.5 leaves the animation halfway
    // through its duration.
    hierarchy->GetInterpolator().AddTime(-0.5f);
    hierarchy->UpdateMatrices();
    Draw(*bar);
    EXPECT_TRUE(Half());
    EXPECT_FALSE(Bent());
    EXPECT_FLOAT_EQ(hierarchy->GetInterpolator().GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(hierarchy->GetInterpolator().GetDuration(), 1.0f);
}

TEST_F(GfxAnimationTest, AStepOfZeroKeepsPosesWrittenByHand)
{
    std::unique_ptr<gfx::Clump> bar = SkinnedBar();
    Hierarchy* hierarchy = Prepare(*bar);
    gfx::Animation bend = Bend();
    hierarchy->SetFlags(SKELETON_FLAGS);
    hierarchy->GetInterpolator().SetAnimation(&bend);
    hierarchy->GetInterpolator().AddTime(1.0f);
    // Overwrites the bent pose of node 1 with no rotation. If the step of zero evaluated the
    // animation again, the bend would return and the bar would not be straight.
    hierarchy->GetInterpolator().GetPose(1).rotation = Quaternion();
    hierarchy->GetInterpolator().AddTime(0.0f);
    hierarchy->UpdateMatrices();
    Draw(*bar);
    EXPECT_TRUE(Straight());
}

// The clone gets a hierarchy of its own, and its atomic must refer to that one, or it would be
// drawn in the original's pose. Only the animation is shared, by pointer.
TEST_F(GfxAnimationTest, AClonePosesOnItsOwnWhileSharingTheAnimation)
{
    std::unique_ptr<gfx::Clump> bar = SkinnedBar();
    Hierarchy* hierarchy = Prepare(*bar);
    gfx::Animation bend = Bend();
    hierarchy->SetFlags(SKELETON_FLAGS);
    hierarchy->GetInterpolator().SetAnimation(&bend);
    hierarchy->UpdateMatrices();

    std::unique_ptr<gfx::Clump> clone(bar->Clone());
    Hierarchy* cloned = clone->GetFrame()->GetChildren()[0]->GetHierarchy();
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(cloned, hierarchy);
    EXPECT_EQ(clone->GetAtomics()[0]->GetSkinHierarchy(), cloned);
    EXPECT_EQ(cloned->GetInterpolator().GetAnimation(), &bend);
    // Prepare ran for the original only, so the clone's hierarchy is attached here before its
    // matrices are updated.
    ASSERT_TRUE(cloned->Attach());
    cloned->GetInterpolator().AddTime(1.0f);
    cloned->UpdateMatrices();
    Draw(*clone);
    EXPECT_TRUE(Bent());
    // The original is drawn after the clone has moved, which shows that the clone's bend did not
    // reach its matrices.
    Draw(*bar);
    EXPECT_TRUE(Straight());
}

TEST_F(GfxAnimationTest, SkinsHierarchiesAndAnimationsRoundTripThroughFiles)
{
    std::string folder = TempFolder("animation");
    std::unique_ptr<gfx::Clump> bar = SkinnedBar();
    ASSERT_TRUE(bar->WriteFile((folder + "bar.dff").c_str()));
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead((folder + "bar.dff").c_str()));
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_CLUMP));
    std::unique_ptr<gfx::Clump> back(gfx::Clump::Read(*stream));
    ASSERT_NE(back, nullptr);
    Hierarchy* hierarchy = back->GetFrame()->GetChildren()[0]->GetHierarchy();
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_EQ(hierarchy->GetNodeCount(), 2);
    EXPECT_EQ(hierarchy->GetFlags(), Hierarchy::LOCAL_SPACE);
    ASSERT_NE(back->GetAtomics()[0]->GetGeometry()->GetSkin(), nullptr);
    EXPECT_EQ(back->GetAtomics()[0]->GetGeometry()->GetSkin()->GetBoneCount(), 2);

    gfx::Animation bend = Bend();
    ASSERT_TRUE(bend.Write((folder + "bend.anm").c_str()));
    std::unique_ptr<gfx::Animation> read(gfx::Animation::Read((folder + "bend.anm").c_str()));
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->duration, 1.0f);
    ASSERT_EQ(read->nodes.size(), 2u);
    // The full bend is 90 degrees, so halfway it is 45. A quaternion holds the sine of half the
    // angle: sin(22.5 degrees), about 0.383.
    EXPECT_NEAR(read->PoseAt(1, 0.5f).rotation.z, std::sin(3.14159265f / 8.0f), 1e-5f);

    Prepare(*back);
    hierarchy->SetFlags(SKELETON_FLAGS);
    ASSERT_TRUE(hierarchy->GetInterpolator().SetAnimation(read.get()));
    hierarchy->GetInterpolator().AddTime(1.0f);
    hierarchy->UpdateMatrices();
    Draw(*back);
    EXPECT_TRUE(Bent());

    // An animation fits only a hierarchy with the same number of nodes: three against the bar's
    // two is refused.
    gfx::Animation other;
    other.nodes.resize(3);
    EXPECT_FALSE(hierarchy->GetInterpolator().SetAnimation(&other));
    WriteBytes(folder + "broken.anm", {1, 2, 3});
    EXPECT_EQ(gfx::Animation::Read((folder + "broken.anm").c_str()), nullptr);
    EXPECT_TRUE(log.Contains("broken.anm"));
}

// A file that cannot be opened gives an empty vector, which the caller's size check catches.
std::vector<unsigned char> ReadAll(const std::string& name)
{
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(name.c_str(), "rb");
    // An int and not a char, so that a byte of 0xff stays distinct from EOF.
    int c;
    while (file && (c = std::fgetc(file)) != EOF) {
        bytes.push_back(uint8_t(c));
    }
    if (file) {
        std::fclose(file);
    }
    return bytes;
}

TEST_F(GfxAnimationTest, CutOrDamagedModelsNeverReadPastTheirData)
{
    std::string folder = TempFolder("damaged");
    std::string name = folder + "bar.dff";
    ASSERT_TRUE(SkinnedBar()->WriteFile(name.c_str()));
    const std::vector<unsigned char> good = ReadAll(name);
    ASSERT_GT(good.size(), 12u);
    // Writes the bytes over the same file and reports whether a clump could be read from them.
    auto readBack = [&](std::vector<unsigned char> bytes) {
        WriteBytes(name, bytes);
        std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(name.c_str()));
        if (!stream || !stream->FindChunk(gfx::CHUNK_CLUMP)) {
            return false;
        }
        std::unique_ptr<gfx::Clump> clump(gfx::Clump::Read(*stream));
        return clump != nullptr;
    };
    // The whole file must read, or the failures expected below would prove nothing.
    EXPECT_TRUE(readBack(good));
    for (size_t length = 12; length < good.size(); ++length) {
        // The chunk claims exactly what is left, so the body's own counts are what must catch it.
        std::vector<unsigned char> cut(good.begin(), good.begin() + long(length));
        // The chunk header takes 12 bytes, with the body size in bytes 4 to 7, lowest first. A cut
        // at 300 leaves a body of 288, stored as 0x20, 0x01, 0, 0.
        uint32_t body = uint32_t(length - 12);
        for (int i = 0; i < 4; ++i) {
            cut[4 + i] = uint8_t(body >> (8 * i));
        }
        EXPECT_FALSE(readBack(cut)) << length;
    }
    for (size_t at = 12; at < good.size(); ++at) {
        std::vector<unsigned char> damaged = good;
        // The XOR changes the byte whatever its value. The outcome is ignored because some damage
        // still leaves a readable model; what matters is that reading comes to an end without a
        // crash.
        damaged[at] ^= 0xa5;
        readBack(damaged);
    }
}

// The path parameter runs from 0 to 1 over all the points, so with three points 0.5 is the middle
// one, (3, 4, 0). Values beyond 1 stay at the last point, and a spline without points is refused.
TEST(GfxSplineTest, PathsRunThroughTheControlPoints)
{
    gfx::Spline spline;
    Vector position, tangent;
    EXPECT_FALSE(spline.FindPosition(gfx::SplinePath::Smooth, 0.5f, position, tangent));
    spline.points = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
    for (gfx::SplinePath path : {gfx::SplinePath::Smooth, gfx::SplinePath::NiceEnds}) {
        ASSERT_TRUE(spline.FindPosition(path, 0.0f, position, tangent));
        EXPECT_NEAR(position.x, 0.0f, 1e-5f);
        ASSERT_TRUE(spline.FindPosition(path, 0.5f, position, tangent));
        EXPECT_NEAR(position.y, 4.0f, 1e-5f);
        EXPECT_NEAR(position.z, 0.0f, 1e-5f);
        ASSERT_TRUE(spline.FindPosition(path, 1.0f, position, tangent));
        EXPECT_NEAR(position.z, 12.0f, 1e-5f);
        ASSERT_TRUE(spline.FindPosition(path, 7.0f, position, tangent));
        EXPECT_NEAR(position.z, 12.0f, 1e-5f);
    }
    // The two kinds of path differ at the end: NiceEnds comes to rest with a zero tangent, while
    // Smooth still heads along the last segment, towards greater z.
    spline.FindPosition(gfx::SplinePath::NiceEnds, 1.0f, position, tangent);
    EXPECT_NEAR(Length(tangent), 0.0f, 1e-5f);
    spline.FindPosition(gfx::SplinePath::Smooth, 1.0f, position, tangent);
    EXPECT_GT(tangent.z, 0.0f);

    std::string name = TempFolder("spline") + "path.spl";
    ASSERT_TRUE(spline.WriteFile(name.c_str()));
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(name.c_str()));
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_SPLINE));
    std::unique_ptr<gfx::Spline> back(gfx::Spline::Read(*stream));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->points.size(), 3u);
    EXPECT_EQ(back->points[2].z, 12.0f);
}

} // namespace
} // namespace gfxtest
