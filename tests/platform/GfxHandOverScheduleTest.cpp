#include "platform/gfx/HandOverSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{

using gfx::HandOverSchedule;

constexpr int FRAMES = 3000;
constexpr int LAST_FRAMES = 1000;

// A machine on which a frame with each count of hand-overs takes so long, the whole machine's speed swinging
// by half over a few seconds and each frame a few per cent off at random: only frames next to each other can
// tell the counts apart.
struct Machine {
    double seconds[HandOverSchedule::MOST_HAND_OVERS + 1];
};

double FrameSeconds(const Machine& machine, int handOvers, int frame, uint32_t& random)
{
    random = random * 1664525u + 1013904223u;
    double noise = 1.0 + 0.1 * (double(random >> 8) / double(1u << 24) - 0.5);
    double speed = 1.0 + 0.3 * std::sin(frame / 60.0);
    return machine.seconds[handOvers] * speed * noise;
}

// How many of the last frames used the count.
int FramesUsing(const Machine& machine, int handOvers)
{
    HandOverSchedule schedule;
    uint32_t random = 12345;
    int frames = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        int count = schedule.GetHandOvers();
        EXPECT_GE(count, 0);
        EXPECT_LE(count, HandOverSchedule::MOST_HAND_OVERS);
        if (frame >= FRAMES - LAST_FRAMES && count == handOvers) {
            ++frames;
        }
        schedule.FrameShown(FrameSeconds(machine, count, frame, random));
    }
    return frames;
}

TEST(GfxHandOverScheduleTest, FramesSettleOnTheCountThatDrawsThemSoonest)
{
    struct Case {
        const char* name;
        Machine machine;
        int best;
    };
    const Case cases[] = {
        {"shared processors: every hand-over costs", {{0.020, 0.023, 0.026, 0.029}}, 0},
        {"a quiet machine: every hand-over gains", {{0.010, 0.008, 0.007, 0.0065}}, 3},
        {"two hand-overs best", {{0.012, 0.010, 0.009, 0.010}}, 2},
        {"all alike: the first count stays", {{0.010, 0.010, 0.010, 0.010}}, HandOverSchedule::FIRST_HAND_OVERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trials of a neighbouring count take a few of the frames.
        EXPECT_GE(FramesUsing(c.machine, c.best), LAST_FRAMES * 9 / 10);
    }
}

TEST(GfxHandOverScheduleTest, TheTrianglesBetweenHandOversSplitTheLastFrameEvenly)
{
    // A frame starts handed over whole at its end.
    HandOverSchedule schedule;
    EXPECT_EQ(schedule.GetTriangleLimit(18000), HandOverSchedule::NO_LIMIT);

    // Where frames draw sooner with one hand-over the schedule tries it: it comes halfway through a frame like the
    // last.
    uint32_t random = 1;
    const Machine quiet{{0.020, 0.015, 0.030, 0.035}};
    for (int frame = 0; schedule.GetHandOvers() != 1; ++frame) {
        ASSERT_LT(frame, FRAMES);
        schedule.FrameShown(FrameSeconds(quiet, schedule.GetHandOvers(), frame, random));
    }
    EXPECT_EQ(schedule.GetTriangleLimit(18000), 9000);
    EXPECT_EQ(schedule.GetTriangleLimit(600), HandOverSchedule::LEAST_TRIANGLES);
}

} // namespace
