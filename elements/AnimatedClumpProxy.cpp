/*
 * Owns the control until it is replaced, handed over or deleted with the proxy.
 */
#include "elements/AnimatedClumpProxy.h"

#include "render/AnimationControl.h"

AnimatedClumpProxy::~AnimatedClumpProxy()
{
    delete animationControl;
}

void AnimatedClumpProxy::SetAnimationControl(AnimationControl* control)
{
    // Setting the same control again must not delete it.
    if (control == animationControl) {
        return;
    }
    delete animationControl;
    animationControl = control;
}

void AnimatedClumpProxy::HandOver(AnimatedClump& model)
{
    model.SetAnimationControl(animationControl);
    // Otherwise the destructor would delete the model's control.
    animationControl = nullptr;
    model.SetAnimation(animationIndex);
}
