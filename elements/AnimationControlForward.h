#pragma once

#include "render/AnimationControl.h"

// Plays the target's current animation once and holds its last frame: every update that reaches past the
// end keeps the time just below the duration and reports the animation finished.
class AnimationControlForward : public AnimationControl
{
public:
    void Update(float dt) override;
};
