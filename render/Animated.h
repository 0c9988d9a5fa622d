#pragma once

// What an animation control drives: a time on the current animation.
class Animated
{
public:
    // A time equal to the current one changes nothing.
    virtual void SetTime(float t) = 0;
    virtual float GetTime() = 0;
    // Of the current animation; 0 while there is none.
    virtual float GetDuration() = 0;

protected:
    ~Animated() = default;
};
