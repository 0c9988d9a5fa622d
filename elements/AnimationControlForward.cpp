#include "elements/AnimationControlForward.h"

#include "render/Animated.h"

void AnimationControlForward::Update(float dt)
{
    finished = false;
    float t = target->GetTime();
    float duration = target->GetDuration();
    // No animation, or a broken one: the time stays where it is.
    if (duration <= 0.0f) {
        return;
    }
    t += dt;
    if (t > duration) {
        finished = true;
        // Just below the end, so that the last key frame is the one shown.
        t = float(double(duration) - 0.000001);
    }
    target->SetTime(t);
}
