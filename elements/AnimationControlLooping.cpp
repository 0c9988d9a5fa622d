#include "elements/AnimationControlLooping.h"

#include "render/Animated.h"

void AnimationControlLooping::Update(float dt)
{
    finished = false;
    float t = target->GetTime();
    float duration = target->GetDuration();
    // No animation, or a broken one that would never stop wrapping: the time stays where it is.
    if (duration <= 0.0f) {
        return;
    }
    t += dt;
    while (t > duration) {
        t -= duration;
        finished = true;
    }
    target->SetTime(t);
}
