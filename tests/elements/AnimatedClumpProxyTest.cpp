/*
 * Follows an animation index and a control from a placeholder without a model to a real clump
 * cloned from a shared one. The fixture writes a model and two animations to disk and loads them
 * into the shared clump; Bind clones it, calls HandOver and lets the proxy die. Deletion counters
 * trace who owns the control: the proxy until the hand-over, the clone after it. The clones use
 * the shared animations and geometry, but have an interpolator and a time of their own.
 */
#include "elements/AnimatedClumpProxy.h"
#include "elements/AnimationControlForward.h"
#include "elements/AnimationControlLooping.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "tests/engine/LogTest.h"
#include "tests/platform/GfxSceneSupport.h"

#include <memory>

namespace
{

// A looping control that tells where it is bound and when it is deleted.
class WatchedControl : public AnimationControlLooping
{
public:
    explicit WatchedControl(int* deletions) : deletions(deletions) {}
    // The counter lives in the test body and must outlive whoever ends up owning the control.
    ~WatchedControl() override { ++*deletions; }
    Animated* GetTarget() const { return target; }

private:
    int* deletions;
};

// The type's shared model: the skinned bar with a still and a bending animation of one second each.
class SharedModelTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        ASSERT_TRUE(gfxtest::SkinnedBar()->WriteFile("bar.dff"));
        gfx::Animation bend = gfxtest::Bend();
        ASSERT_TRUE(bend.Write("bend.anm"));
        // The same object is changed after bend.anm has been written. Only the last rotation of
        // node 1 is replaced, so both files keep the same nodes and the same length.
        bend.nodes[1].back().pose.rotation = gfx::Quaternion();
        ASSERT_TRUE(bend.Write("still.anm"));
        ASSERT_TRUE(shared.LoadClump("bar.dff", ""));
        ASSERT_TRUE(shared.AddAnimation("still.anm"));
        ASSERT_TRUE(shared.AddAnimation("bend.anm"));
    }

    // What a soldier does at its first update in range: clone the shared model, hand the proxy's
    // choices to the clone, drop the proxy.
    std::unique_ptr<AnimatedClump> Bind(std::unique_ptr<AnimatedClumpProxy> proxy)
    {
        std::unique_ptr<AnimatedClump> clone(shared.Clone());
        // The proxy came in by value and is gone by the end of the call, so a control that it had
        // failed to pass on would be deleted then and show up in the counters.
        proxy->HandOver(*clone);
        return clone;
    }

    // As a fixture member it outlives the clones, which are locals of the test bodies and go on
    // using its animations.
    AnimatedClump shared;
};

} // namespace

TEST(AnimatedClumpProxyTest, RemembersTheIndexAndTheControlAndShowsNothing)
{
    int deletions = 0;
    auto proxy = std::make_unique<AnimatedClumpProxy>();
    EXPECT_EQ(proxy->GetAnimationIndex(), 0);
    EXPECT_EQ(proxy->GetAnimationControl(), nullptr);
    proxy->SetAnimation(3);
    EXPECT_EQ(proxy->GetAnimationIndex(), 3);

    auto* first = new WatchedControl(&deletions);
    proxy->SetAnimationControl(first);
    // Setting the control it already holds must change nothing: deleting the old one first would
    // leave the proxy with a dangling pointer.
    proxy->SetAnimationControl(first);
    EXPECT_EQ(proxy->GetAnimationControl(), first);
    EXPECT_EQ(first->GetTarget(), nullptr) << "never bound to the proxy";
    auto* second = new WatchedControl(&deletions);
    proxy->SetAnimationControl(second);
    EXPECT_EQ(deletions, 1) << "a replaced control is deleted";

    // Neither setting nor advancing the time has an effect, and the duration of -1 is one for
    // which the controls let the time stand.
    proxy->SetTime(5.0f);
    for (int i = 0; i < 10; ++i) {
        proxy->Update(0.3f);
        proxy->AdvanceTime(0.3f);
    }
    EXPECT_EQ(proxy->GetTime(), 0.0f);
    EXPECT_EQ(proxy->GetDuration(), -1.0f);
    EXPECT_FALSE(proxy->IsAnimationFinished());
    EXPECT_EQ(proxy->Clone(), nullptr);
    EXPECT_EQ(proxy->GetInterpolator(), nullptr);
    // Both calls report success although nothing is stored, so a caller that checks the result
    // carries on while the count stays 0.
    EXPECT_TRUE(proxy->AddAnimation("nothing.anm"));
    EXPECT_TRUE(proxy->AddSharedAnimation(nullptr));
    EXPECT_EQ(proxy->GetAnimationCount(), 0);
    proxy->Render();

    proxy->SetAnimationControl(nullptr);
    EXPECT_EQ(deletions, 2);
    proxy->SetAnimationControl(new WatchedControl(&deletions));
    proxy.reset();
    EXPECT_EQ(deletions, 3) << "a control never handed over goes with the proxy";
}

TEST_F(SharedModelTest, EachSoldierAnimatesItsOwnCloneOfTheSharedModel)
{
    int deletions = 0;
    auto holding = std::make_unique<AnimatedClumpProxy>();
    holding->SetAnimation(1);
    holding->SetAnimationControl(new AnimationControlForward());
    auto* loopingControl = new WatchedControl(&deletions);
    auto walking = std::make_unique<AnimatedClumpProxy>();
    walking->SetAnimationControl(loopingControl);

    std::unique_ptr<AnimatedClump> first = Bind(std::move(holding));
    std::unique_ptr<AnimatedClump> second = Bind(std::move(walking));
    EXPECT_EQ(deletions, 0) << "handed over, not deleted with the proxy";
    EXPECT_EQ(loopingControl->GetTarget(), second.get());
    EXPECT_EQ(second->GetAnimationControl(), loopingControl);
    EXPECT_EQ(first->GetAnimationIndex(), 1);
    EXPECT_EQ(second->GetAnimationIndex(), 0);
    for (AnimatedClump* clone : {first.get(), second.get()}) {
        ASSERT_EQ(clone->GetAnimationCount(), 2);
        EXPECT_EQ(clone->GetAnimation(0), shared.GetAnimation(0)) << "one copy of each animation";
        EXPECT_EQ(clone->GetAnimation(1), shared.GetAnimation(1));
        std::vector<gfx::Atomic*> sharedAtomics;
        std::vector<gfx::Atomic*> atomics;
        shared.GetAtomics(sharedAtomics);
        clone->GetAtomics(atomics);
        ASSERT_EQ(atomics.size(), sharedAtomics.size());
        EXPECT_EQ(atomics[0]->GetGeometry(), sharedAtomics[0]->GetGeometry()) << "one model";
        EXPECT_NE(clone->GetInterpolator(), shared.GetInterpolator()) << "a skeleton of its own";
        EXPECT_EQ(clone->GetInterpolator()->GetAnimation(), shared.GetAnimation(clone->GetAnimationIndex()));
    }

    // Three updates of 0.4 s make 1.2 s on animations of one second. The forward control holds
    // just below 1, the looping one wraps to 0.2, and as that wrap falls in the third update both
    // report finished.
    for (int i = 0; i < 3; ++i) {
        first->Update(0.4f);
        second->Update(0.4f);
    }
    EXPECT_EQ(first->GetTime(), float(1.0 - 0.000001));
    EXPECT_TRUE(first->IsAnimationFinished());
    EXPECT_NEAR(second->GetTime(), 0.2f, 1e-6f);
    EXPECT_TRUE(second->IsAnimationFinished());
    EXPECT_EQ(first->GetInterpolator()->GetTime(), first->GetTime());
    EXPECT_EQ(second->GetInterpolator()->GetTime(), second->GetTime());
    EXPECT_EQ(shared.GetTime(), 0.0f);

    // The clones go one after the other so that each loss can be checked: the control dies with
    // its clone, the animations do not.
    second.reset();
    EXPECT_EQ(deletions, 1) << "the clone owns the control it took over";
    EXPECT_EQ(shared.GetAnimationCount(), 2);
    first.reset();
    EXPECT_EQ(shared.GetDuration(), 1.0f) << "the animations stay the shared model's";
}
