#pragma once

#include "render/AnimatedClump.h"

// Stands in for a soldier's own animated model until the soldier first updates within its display range:
// it takes the whole AnimatedClump interface, remembers the animation index and the control the soldier
// sets, and draws nothing. HandOver then gives both to the real model, a clone of the type's shared one.
class AnimatedClumpProxy : public AnimatedClump
{
public:
    AnimatedClumpProxy() = default;
    // Deletes a control that was never handed over.
    ~AnimatedClumpProxy() override;

    void SetTime(float /*t*/) override {}
    float GetTime() override { return 0.0f; }
    float GetDuration() override { return -1.0f; }

    void Render() override {}
    void Update(float /*dt*/) override {}
    AnimatedClump* Clone() override { return nullptr; }
    gfx::Interpolator* GetInterpolator() override { return nullptr; }
    bool AddAnimation(const char* /*fileName*/) override { return true; }
    bool AddSharedAnimation(gfx::Animation* /*animation*/) override { return true; }
    void AdvanceTime(float /*dt*/) override {}
    void SetAnimation(int index) override { animationIndex = index; }
    int GetAnimationIndex() override { return animationIndex; }
    // Keeps the control without binding it; a control it replaces is deleted, as a real model would.
    void SetAnimationControl(AnimationControl* control) override;
    AnimationControl* GetAnimationControl() override { return animationControl; }
    bool IsAnimationFinished() override { return false; }

    // The model takes over the control (bound to it and owned by it) and then the animation index; the
    // proxy keeps no control afterwards.
    void HandOver(AnimatedClump& model);

private:
    int animationIndex = 0;
    AnimationControl* animationControl = nullptr;
};
