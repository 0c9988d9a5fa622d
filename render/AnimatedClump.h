#pragma once

#include "render/Animated.h"
#include "render/Clump.h"

#include <vector>

class AnimationControl;

namespace gfx
{
class Animation;
class Hierarchy;
class Interpolator;
} // namespace gfx

// A skinned Clump posed by key-frame animations at its own time: one animation of its list is
// current, and every Update poses the skeleton at the time, after the control (if any) has moved it.
// Every operation is virtual, so that stand-ins for the editor can take them over.
class AnimatedClump : public Clump, public Animated
{
public:
    AnimatedClump() = default;
    // Destroys the animations it owns and deletes the control.
    ~AnimatedClump() override;

    void SetTime(float t) override;
    float GetTime() override;
    float GetDuration() override;

    // Moves the model, lets the control move the time, then poses the skeleton at the time.
    void Update(float dt) override;
    // A kit clone that shares this one's animations (the last one current), at the origin with time 0
    // and no control. This clump must outlive its clones.
    AnimatedClump* Clone() override;

    virtual gfx::Interpolator* GetInterpolator();
    // An unreadable file adds nothing and still answers true; false when the model has no skeleton to
    // play the animation on (it stays in the list).
    virtual bool AddAnimation(const char* fileName);
    // The animation stays its owner's.
    virtual bool AddSharedAnimation(gfx::Animation* animation);
    // Signed: forward or back.
    virtual void AdvanceTime(float dt);
    // Indices outside the list are ignored; the time is kept.
    virtual void SetAnimation(int index);
    virtual int GetAnimationIndex();
    // Takes ownership and hands the control this clump as its target.
    virtual void SetAnimationControl(AnimationControl* control);
    virtual AnimationControl* GetAnimationControl();
    // True only when a control exists and has finished.
    virtual bool IsAnimationFinished();
    // The skeleton on the root frame, or on the first frame below it, depth first.
    virtual gfx::Hierarchy* GetHierarchy();

    int GetAnimationCount() const { return int(animations.size()); }
    gfx::Animation* GetAnimation(int index) const;

private:
    struct Entry {
        gfx::Animation* animation;
        bool shared;
    };

    bool Append(gfx::Animation* animation, bool shared);

    std::vector<Entry> animations;
    int currentIndex = -1;
    float time = 0.0f;
    AnimationControl* animationControl = nullptr;
};
