/*
 * Plays skeletal animations on a skinned bar and checks the result both by the object's state and
 * by pixels of the drawn frame. The fixture writes the model and two animations to files, which
 * the tests load by name. A test sets or advances the time, calls Update to carry it into the
 * pose, then draws and probes where the bar's top should be. Further tests cover the list of
 * animations, a control that drives the time, cloning, and the search for the skeleton in a frame
 * tree.
 */
#include "tests/platform/GfxSceneSupport.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "render/AnimatedClump.h"
#include "render/AnimationControl.h"
#include "render/PrimaryCamera.h"

#include <memory>

namespace
{

// Moves the time on by dt and finishes at the duration.
class ForwardControl : public AnimationControl
{
public:
    // The counter stays with the test, which can so count the updates without asking the control.
    explicit ForwardControl(int* updates) : updates(updates) {}
    void Update(float dt) override
    {
        ++*updates;
        target->SetTime(target->GetTime() + dt);
        // With a duration of 1.0 and steps of 0.5, the first update leaves this false and the
        // second makes it true.
        finished = target->GetTime() >= target->GetDuration();
    }

private:
    int* updates;
};

class AnimatedClumpTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ASSERT_TRUE(gfxtest::SkinnedBar()->WriteFile("bar.dff"));
        gfx::Animation bend = gfxtest::Bend();
        ASSERT_TRUE(bend.Write("bend.anm"));
        // Resetting the rotation of the second node's last key takes the bend out, while the
        // length stays that of bend.anm. It must come after the first Write, or both files would
        // hold the still version.
        bend.nodes[1].back().pose.rotation = gfx::Quaternion();
        ASSERT_TRUE(bend.Write("still.anm"));
    }

    void Draw(AnimatedClump& clump)
    {
        BeginFrame();
        clump.Render();
        EndFrame();
    }
    // Probes on the straight bar's top, the half bend and the full bend (the primary camera's view
    // window is 0.8, the bar 5 units away).
    bool Straight() { return Probe(32, 18).r > 200; }
    // At 5 units the half view is 5 * 0.8 = 4 units over 32 pixels, so 8 pixels make a unit. The
    // straight top, 14 pixels above the centre, is 1.75 units up; bending carries it right and
    // down through this probe to the next.
    bool Half() { return Probe(35, 21).r > 200; }
    bool Bent() { return Probe(38, 24).r > 200; }
};

TEST_F(AnimatedClumpTest, TheBarBendsWithTheTimeBothWays)
{
    AnimatedClump bar;
    ASSERT_TRUE(bar.LoadClump("bar.dff", ""));
    Draw(bar);
    EXPECT_TRUE(Straight()) << "bind pose";
    EXPECT_FALSE(Bent());

    ASSERT_TRUE(bar.AddAnimation("bend.anm"));
    bar.SetTime(1.0f);
    // A step of zero brings the pose to the time just set without moving it on.
    bar.Update(0.0f);
    Draw(bar);
    EXPECT_TRUE(Bent());
    EXPECT_FALSE(Straight());

    // Going back from 1.0 to 0.5 makes the interpolator run backwards as well.
    bar.SetTime(0.5f);
    bar.Update(0.0f);
    Draw(bar);
    EXPECT_TRUE(Half());
    EXPECT_FALSE(Bent());
    EXPECT_FLOAT_EQ(bar.GetInterpolator()->GetTime(), 0.5f);
}

TEST_F(AnimatedClumpTest, AnimationsAreListedAndChosenByIndex)
{
    AnimatedClump bar;
    ASSERT_TRUE(bar.LoadClump("bar.dff", ""));
    EXPECT_EQ(bar.GetDuration(), 0.0f);
    EXPECT_EQ(bar.GetAnimationIndex(), -1);
    // A missing file still returns true, so the count has to be checked to learn whether anything
    // was added.
    EXPECT_TRUE(bar.AddAnimation("missing.anm"));
    EXPECT_EQ(bar.GetAnimationCount(), 0) << "an unreadable file adds nothing";
    ASSERT_TRUE(bar.AddAnimation("still.anm"));
    ASSERT_TRUE(bar.AddAnimation("bend.anm"));
    // The animation added last becomes the current one.
    EXPECT_EQ(bar.GetAnimationIndex(), 1);
    EXPECT_FLOAT_EQ(bar.GetDuration(), 1.0f);

    bar.SetTime(0.75f);
    bar.AdvanceTime(0.0f);
    bar.SetAnimation(0);
    EXPECT_EQ(bar.GetAnimationIndex(), 0);
    // Changing the animation keeps the time, here 0.75, instead of starting again at zero.
    EXPECT_EQ(bar.GetTime(), 0.75f);
    EXPECT_EQ(bar.GetInterpolator()->GetAnimation(), bar.GetAnimation(0));
    // With two animations just 0 and 1 are valid; an index past either end leaves the choice as it
    // was.
    bar.SetAnimation(2);
    bar.SetAnimation(-1);
    EXPECT_EQ(bar.GetAnimationIndex(), 0);
    bar.AdvanceTime(-0.25f);
    EXPECT_EQ(bar.GetTime(), 0.5f);

    // Null is logged and not listed, yet the call returns true.
    EXPECT_TRUE(bar.AddSharedAnimation(nullptr));
    EXPECT_TRUE(Contains("***ERROR: anim is NULL"));
    EXPECT_EQ(bar.GetAnimationCount(), 2);
}

TEST_F(AnimatedClumpTest, AControlMovesTheTimeBeforeThePose)
{
    AnimatedClump bar;
    ASSERT_TRUE(bar.LoadClump("bar.dff", ""));
    ASSERT_TRUE(bar.AddAnimation("bend.anm"));
    EXPECT_FALSE(bar.IsAnimationFinished()) << "no control";
    int updates = 0;
    bar.SetAnimationControl(new ForwardControl(&updates));
    // The control takes the time from 0 to 0.5 within this call. Were the pose worked out first,
    // the bar would still be drawn straight.
    bar.Update(0.5f);
    Draw(bar);
    EXPECT_TRUE(Half()) << "the pose of the time after the control's step";
    EXPECT_FALSE(bar.IsAnimationFinished());
    bar.Update(0.5f);
    EXPECT_TRUE(bar.IsAnimationFinished());
    EXPECT_EQ(updates, 2);
    bar.SetAnimationControl(nullptr);
    EXPECT_EQ(bar.GetAnimationControl(), nullptr);
}

TEST_F(AnimatedClumpTest, AClonePosesOnItsOwnWithTheSharedAnimations)
{
    auto source = std::make_unique<AnimatedClump>();
    ASSERT_TRUE(source->LoadClump("bar.dff", ""));
    source->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    // The same file given twice makes two entries, so the list holds three and the last, index 2,
    // is current.
    for (const char* name : {"still.anm", "bend.anm", "bend.anm"}) {
        ASSERT_TRUE(source->AddAnimation(name));
    }
    std::unique_ptr<AnimatedClump> clone(source->Clone());
    ASSERT_EQ(clone->GetAnimationCount(), 3);
    // The animations are shared by pointer, but the clone has its own hierarchy, without which
    // posing one would bend the other.
    EXPECT_EQ(clone->GetAnimation(1), source->GetAnimation(1));
    EXPECT_EQ(clone->GetAnimationIndex(), 2);
    EXPECT_EQ(clone->GetPosition()->x, 0.0f) << "the placement is not copied";
    EXPECT_NE(clone->GetHierarchy(), source->GetHierarchy());

    // Back to the origin, since the probes fit only a bar that stands there.
    source->SetPosition(Vector3());
    source->SetTime(1.0f);
    source->Update(0.0f);
    // The clone is still at time 0, so its bar stays straight although the source is now at 1.0.
    clone->Update(0.0f);
    Draw(*clone);
    EXPECT_TRUE(Straight()) << "the clone keeps its own time";
    Draw(*source);
    EXPECT_TRUE(Bent());

    clone.reset();
    EXPECT_FLOAT_EQ(source->GetAnimation(2)->duration, 1.0f) << "the source's animations survive the clone";
}

TEST_F(AnimatedClumpTest, TheSkeletonIsFoundDepthFirst)
{
    // Builds a tree with two skeletons, one below each child of the root, so that the search has
    // to choose.
    std::unique_ptr<gfx::Clump> model(scene::FanClump({{{0, 0, 5}, {1, 0, 5}, {1, 1, 5}}}));
    gfx::Frame* first = new gfx::Frame();
    gfx::Frame* second = new gfx::Frame();
    gfx::Frame* grandchild = new gfx::Frame();
    model->GetFrame()->AddChild(first);
    model->GetFrame()->AddChild(second);
    first->AddChild(grandchild);
    grandchild->SetHierarchy(new gfx::Hierarchy(1, 0));
    second->AddChild(new gfx::Frame());
    second->GetChildren()[0]->SetHierarchy(new gfx::Hierarchy(1, 0));
    ASSERT_TRUE(model->WriteFile("deep.dff"));

    AnimatedClump clump;
    ASSERT_TRUE(clump.LoadClump("deep.dff", ""));
    ASSERT_NE(clump.GetHierarchy(), nullptr);
    // The loaded clump has frames of its own, so the expected one is reached through its tree: the
    // first child's first child.
    EXPECT_EQ(clump.GetHierarchy()->GetCarrier(), clump.GetFrame()->GetChildren()[0]->GetChildren()[0]);

    AnimatedClump plain;
    EXPECT_EQ(plain.GetHierarchy(), nullptr);
    EXPECT_EQ(plain.GetInterpolator(), nullptr);
    std::unique_ptr<gfx::Clump> flat(scene::FanClump({{{0, 0, 5}, {1, 0, 5}, {1, 1, 5}}}));
    ASSERT_TRUE(flat->WriteFile("flat.dff"));
    ASSERT_TRUE(plain.LoadClump("flat.dff", ""));
    // The return value tells that it can't be played, not that it was left out: the animation is
    // listed all the same, as the count of 1 shows.
    EXPECT_FALSE(plain.AddAnimation("bend.anm")) << "no skeleton to play it on";
    EXPECT_EQ(plain.GetAnimationCount(), 1);
}

} // namespace
