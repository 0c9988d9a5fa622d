/*
 * Poses a model's skeleton from a list of key-frame animations at one time value. Adding an
 * animation binds it to the skeleton's interpolator and makes it current; setting or advancing the
 * time only stores a number, and the next Update brings the interpolator to it and rebuilds the
 * matrices. The skeleton is searched for from the root frame at each use, so a clump without a
 * frame simply has none.
 */
#include "render/AnimatedClump.h"

#include "engine/Debug.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "render/AnimationControl.h"

namespace
{

gfx::Hierarchy* FindHierarchyDepthFirst(const gfx::Frame* frame)
{
    if (frame->GetHierarchy()) {
        return frame->GetHierarchy();
    }
    for (const gfx::Frame* child : frame->GetChildren()) {
        if (gfx::Hierarchy* found = FindHierarchyDepthFirst(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

AnimatedClump::~AnimatedClump()
{
    // Shared animations belong to someone else, so only entries read from a file by this clump are
    // deleted.
    for (const Entry& entry : animations) {
        if (!entry.shared) {
            delete entry.animation;
        }
    }
    delete animationControl;
}

void AnimatedClump::SetTime(float t)
{
    if (t != time) {
        time = t;
    }
}

float AnimatedClump::GetTime()
{
    return time;
}

float AnimatedClump::GetDuration()
{
    gfx::Animation* current = GetAnimation(currentIndex);
    return current ? current->duration : 0.0f;
}

void AnimatedClump::Update(float dt)
{
    Clump::Update(dt);
    if (animationControl) {
        animationControl->Update(dt);
    }
    gfx::Hierarchy* hierarchy = GetHierarchy();
    if (!hierarchy) {
        return;
    }
    gfx::Interpolator& interpolator = hierarchy->GetInterpolator();
    // AddTime takes a difference: an interpolator at 0.5 with the clump's time at 0.8 is moved by
    // 0.3, and a time set back gives a negative step.
    interpolator.AddTime(time - interpolator.GetTime());
    hierarchy->UpdateMatrices();
}

AnimatedClump* AnimatedClump::Clone()
{
    AnimatedClump* copy = new AnimatedClump();
    if (!clump) {
        return copy;
    }
    CloneModelInto(*copy);
    for (const Entry& entry : animations) {
        // Animations this clump owns are passed on as shared too, so the copy never deletes them.
        copy->AddSharedAnimation(entry.animation);
    }
    return copy;
}

gfx::Interpolator* AnimatedClump::GetInterpolator()
{
    gfx::Hierarchy* hierarchy = GetHierarchy();
    return hierarchy ? &hierarchy->GetInterpolator() : nullptr;
}

bool AnimatedClump::AddAnimation(const char* fileName)
{
    gfx::Animation* animation = gfx::Animation::Read(fileName);
    return animation ? Append(animation, false) : true;
}

bool AnimatedClump::AddSharedAnimation(gfx::Animation* animation)
{
    if (!animation) {
        DebugError("anim is NULL");
        return true;
    }
    return Append(animation, true);
}

// The entry is stored before the skeleton is looked for, so an owned animation is still freed by
// the destructor when this answers false. In that case currentIndex stays as it was.
bool AnimatedClump::Append(gfx::Animation* animation, bool shared)
{
    animations.push_back({animation, shared});
    gfx::Hierarchy* hierarchy = GetHierarchy();
    if (!hierarchy) {
        return false;
    }
    for (gfx::Atomic* atomic : clump->GetAtomics()) {
        if (atomic->GetGeometry() && atomic->GetGeometry()->GetSkin()) {
            atomic->SetSkinHierarchy(hierarchy);
        }
    }
    hierarchy->SetFlags(hierarchy->GetFlags() | gfx::Hierarchy::UPDATE_MODELLING | gfx::Hierarchy::UPDATE_WORLD);
    hierarchy->GetInterpolator().SetAnimation(animation);
    hierarchy->Attach();
    hierarchy->UpdateMatrices();
    currentIndex = GetAnimationCount() - 1;
    return true;
}

void AnimatedClump::AdvanceTime(float dt)
{
    if (dt != 0.0f) {
        time += dt;
    }
}

// The index changes even without a skeleton, and GetDuration follows it.
void AnimatedClump::SetAnimation(int index)
{
    gfx::Animation* animation = GetAnimation(index);
    if (!animation) {
        return;
    }
    if (gfx::Interpolator* interpolator = GetInterpolator()) {
        interpolator->SetAnimation(animation);
    }
    currentIndex = index;
}

int AnimatedClump::GetAnimationIndex()
{
    return currentIndex;
}

void AnimatedClump::SetAnimationControl(AnimationControl* control)
{
    // Without this test, setting the same control again would delete it and then keep the dangling
    // pointer.
    if (control == animationControl) {
        return;
    }
    delete animationControl;
    animationControl = control;
    if (animationControl) {
        animationControl->SetTarget(this);
    }
}

AnimationControl* AnimatedClump::GetAnimationControl()
{
    return animationControl;
}

bool AnimatedClump::IsAnimationFinished()
{
    return animationControl && animationControl->HasFinished();
}

gfx::Hierarchy* AnimatedClump::GetHierarchy()
{
    const gfx::Frame* root = GetFrame();
    return root ? FindHierarchyDepthFirst(root) : nullptr;
}

// The range test also covers the initial currentIndex of -1, which is how GetDuration comes to
// answer 0 for an empty list.
gfx::Animation* AnimatedClump::GetAnimation(int index) const
{
    return index >= 0 && index < GetAnimationCount() ? animations[index].animation : nullptr;
}
