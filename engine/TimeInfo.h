#pragma once

#include "engine/Singleton.h"

// Real time, independent of the game speed and pause: the frame step advances it once per accepted frame.
class TimeInfo : public Singleton<TimeInfo>
{
public:
    void Update(float frameDt)
    {
        dt = frameDt;
        time += frameDt;
    }

    // The last accepted frame's dt, in seconds.
    float GetDt() const { return dt; }
    // The sum of every dt since start, in seconds.
    float GetTime() const { return time; }

private:
    float dt = 0.0f;
    float time = 0.0f;
};
