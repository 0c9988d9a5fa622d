#pragma once

#include "render/AnimationControl.h"

// Repeats the target's current animation; an update that wraps past the end reports it finished.
class AnimationControlLooping : public AnimationControl
{
public:
    // Wraps by subtraction, which is cheap while dt stays below the frame step's limit of 0.3 s.
    void Update(float dt) override;
};
