#pragma once

#include <vector>

namespace gfx
{

// Inside the kit: how many times a frame's triangles are handed to a software device's drawing threads before
// the frame ends. The device sets up and sorts triangles on the calling thread and its threads shade them only
// once handed over, so a hand-over lets them shade the frame's first draws while the rest are set up; but each
// starts a scene that all the threads finish together, which costs from a fraction of a millisecond to several
// when the machine's processors are shared with other work. The best count depends on the machine and the hour,
// so the schedule keeps one count, now and then tries a neighbouring count in every other frame for a while,
// and keeps whichever drew its frames sooner. It compares frames next to each other, which meet the same
// machine: one whose speed changes from one second to the next would drown the difference between frames
// further apart. A trial that loses waits twice as long for the next, one that wins starts again soon.
class HandOverSchedule
{
public:
    static constexpr int MOST_HAND_OVERS = 3;
    static constexpr int FIRST_HAND_OVERS = 0;
    static constexpr int TRIAL_PAIRS = 16;
    static constexpr int SHORTEST_WAIT = 16; // frames between trials
    static constexpr int LONGEST_WAIT = 256;
    // A tried count must draw its frames so much sooner to be kept: two counts alike do not take turns.
    static constexpr double LEAST_GAIN = 0.05;
    // Fewer triangles than this are not worth a scene of their own.
    static constexpr int LEAST_TRIANGLES = 1000;
    static constexpr int NO_LIMIT = 1 << 30;

    // A frame was drawn and shown in so many seconds.
    void FrameShown(double seconds);
    // The count the next frame uses.
    int GetHandOvers() const;
    // The triangles to hold between hand-overs in a frame like the last one, which drew so many.
    int GetTriangleLimit(int lastFrameTriangles) const;

private:
    bool Trying() const { return framesWaited == wait; }
    bool TriedFirst() const { return differences.size() % 2 == 0; } // in the pair under way
    bool TriedNext() const;
    void EndTrial();
    int Neighbour() const;

    int kept = FIRST_HAND_OVERS;
    int tried = FIRST_HAND_OVERS;
    bool tryMore = false; // which way the next trial goes: a trial that loses turns it
    int wait = SHORTEST_WAIT;
    int framesWaited = 0;
    double firstSeconds = 0.0; // the pair's first frame, until its second comes
    std::vector<double> differences; // per pair: how much longer the tried frame took than the kept one
};

} // namespace gfx
