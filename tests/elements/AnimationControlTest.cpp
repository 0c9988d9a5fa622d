/*
 * Runs the forward and the looping time control on a fake clock instead of a model. Play makes a
 * new clock the target and compares time and finished flag after each update. The control outlives
 * that clock, so it needs a new target before it is updated again.
 */
#include "elements/AnimationControlForward.h"
#include "elements/AnimationControlLooping.h"
#include "render/Animated.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A time on an animation of a fixed duration.
class Clock : public Animated
{
public:
    explicit Clock(float duration) : duration(duration) {}
    void SetTime(float t) override
    {
        time = t;
        ++sets;
    }
    float GetTime() override { return time; }
    float GetDuration() override { return duration; }

    float time = 0.0f;
    float duration;
    // Tells a time that was left alone from one that was set to the same value.
    int sets = 0;
};

struct Step {
    float dt;
    float time; // after the update
    bool finished;
};

// Runs the steps on a control driving a clock that starts at the given time.
void Play(AnimationControl& control, float duration, float start, std::initializer_list<Step> steps)
{
    Clock clock(duration);
    clock.time = start;
    control.SetTarget(&clock);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dt);
        control.Update(step.dt);
        EXPECT_EQ(clock.time, step.time);
        EXPECT_EQ(control.HasFinished(), step.finished);
    }
}

// Floats just below 2 lie about 0.00000012 apart, so the gap of 0.000001 survives the narrowing.
const float JUST_BELOW_TWO = float(2.0 - 0.000001);

} // namespace

TEST(AnimationControlTest, ForwardHoldsTheLastFrameOncePastTheEnd)
{
    AnimationControlForward forward;
    EXPECT_FALSE(forward.HasFinished());
    Play(forward, 2.0f, 1.5f, {{0.3f, 1.5f + 0.3f, false}, {0.6f, JUST_BELOW_TWO, true}, {0.1f, JUST_BELOW_TWO, true}});
    // Exactly onto the end is not past it.
    Play(forward, 2.0f, 1.5f, {{0.5f, 2.0f, false}, {0.001f, JUST_BELOW_TWO, true}});
    // The flag still set from the run before is cleared by an update that does not pass the end.
    Play(forward, 2.0f, 1.5f, {{0.0f, 1.5f, false}});
}

TEST(AnimationControlTest, LoopingWrapsAndTellsOnlyTheUpdateThatWrapped)
{
    AnimationControlLooping looping;
    // The duration comes off as often as needed: 0.6 + 5.0 = 5.6 loses 2 twice and gives 1.6.
    Play(looping, 2.0f, 1.5f,
         {{1.0f, 0.5f, true}, {0.1f, 0.5f + 0.1f, false}, {5.0f, 0.6f + 5.0f - 2.0f - 2.0f, true}});
    Play(looping, 2.0f, 1.5f, {{0.5f, 2.0f, false}, {0.25f, 0.25f, true}});
}

// The first update passes the end of a two-second clock and sets the flag. With the duration then
// at 0 or -1, the next one must clear the flag without calling SetTime.
TEST(AnimationControlTest, WithoutAPositiveDurationTheTimeStands)
{
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        std::unique_ptr<AnimationControl> controls[] = {std::make_unique<AnimationControlForward>(),
                                                        std::make_unique<AnimationControlLooping>()};
        for (auto& control : controls) {
            Clock clock(2.0f);
            clock.time = 1.9f;
            control->SetTarget(&clock);
            control->Update(0.2f);
            ASSERT_TRUE(control->HasFinished());
            clock.duration = duration;
            control->Update(0.2f);
            EXPECT_FALSE(control->HasFinished());
            EXPECT_EQ(clock.sets, 1);
        }
    }
}
