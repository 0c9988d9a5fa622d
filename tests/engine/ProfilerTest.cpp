/*
 * A PerformanceTimer measures from its construction to Stop or Next and adds the seconds to the
 * section of its name in the shared Profiler. Init empties that profiler, so the tests call it
 * first and can count on ids starting at 0.
 */
#include "engine/Profiler.h"
#include "engine/TimeInfo.h"
#include "platform/os/PerformanceCounter.h"

#include <gtest/gtest.h>

TEST(TimeInfo, SumsTheFrameTimes)
{
    TimeInfo timeInfo;
    for (int i = 0; i < 60; ++i)
        timeInfo.Update(1.0f / 60.0f);
    // Sixty rounded additions drift a little, hence the tolerance; GetDt holds just the last step.
    EXPECT_NEAR(timeInfo.GetTime(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(timeInfo.GetDt(), 1.0f / 60.0f);
}

TEST(Profiler, TimersOfOneNameShareASection)
{
    Profiler* profiler = Profiler::Instance();
    profiler->Init();
    // Ids follow the first use of a name, so the third timer joins section 0 instead of opening a
    // third one.
    PerformanceTimer update("gameww2_update");
    PerformanceTimer render("gameww2_render");
    PerformanceTimer again("gameww2_update");
    update.Stop();
    render.Stop();
    again.Stop();
    EXPECT_EQ(profiler->GetSectionCount(), 2);
    EXPECT_EQ(profiler->GetSectionId("gameww2_update"), 0);
    EXPECT_EQ(profiler->GetSectionName(1), "gameww2_render");
    EXPECT_GE(profiler->GetTime(0), 0.0f);

    profiler->AddTime(1, 0.25f);
    profiler->AddTime(1, 0.5f);
    // The render timer has already added some real time, so 0.75 is a lower bound.
    EXPECT_GE(profiler->GetTime(1), 0.75f);

    EXPECT_TRUE(profiler->Init());
    EXPECT_EQ(profiler->GetSectionCount(), 0);
    EXPECT_EQ(profiler->GetSectionId("havok_update"), 0);
    EXPECT_EQ(profiler->GetTime(0), 0.0f);
}

TEST(Profiler, TimersFollowThePerformanceCounter)
{
    Profiler* profiler = Profiler::Instance();
    profiler->Init();
    UseManualClock(0);
    PerformanceTimer timer("gameww2_update");
    // The manual clock counts a billion units per second, so this is 0.25 s.
    AdvanceManualClock(250000000);
    timer.Stop();
    EXPECT_FLOAT_EQ(profiler->GetTime(0), 0.25f);

    // A timer going on to the next section ends the one before at that moment.
    PerformanceTimer phases("init_level");
    AdvanceManualClock(100000000);
    phases.Next("init_settings");
    AdvanceManualClock(50000000);
    phases.Stop();
    EXPECT_FLOAT_EQ(profiler->GetTime(profiler->GetSectionId("init_level")), 0.1f);
    EXPECT_FLOAT_EQ(profiler->GetTime(profiler->GetSectionId("init_settings")), 0.05f);

    // A timer without a counter must add nothing: section 0 still holds 0.25 at the end. The
    // counter and the real clock are restored because both settings are global.
    SetPerformanceCounterMissing(true);
    PerformanceTimer uncounted("gameww2_update");
    uncounted.Stop();
    SetPerformanceCounterMissing(false);
    UseRealClock();
    EXPECT_FLOAT_EQ(profiler->GetTime(0), 0.25f);
}
