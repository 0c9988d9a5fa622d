#pragma once

class Animated;

// Drives the time of an Animated target: moves it on, loops or clamps it, and tells when the
// animation has finished. The concrete kinds live with the game elements.
class AnimationControl
{
public:
    virtual ~AnimationControl() = default;
    virtual void Update(float dt) = 0;
    virtual void SetTarget(Animated* newTarget) { target = newTarget; }
    virtual bool HasFinished() { return finished; }

protected:
    Animated* target = nullptr;
    bool finished = false;
};
