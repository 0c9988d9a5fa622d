#pragma once

#include "platform/gfx/Vector.h"

#include <vector>

namespace gfx
{

// A node's pose: rotation, then translation, relative to its parent.
struct KeyFrame {
    Quaternion rotation;
    Vector translation;
};

// Key frames per hierarchy node over a duration, in seconds.
class Animation
{
public:
    struct Key {
        float time = 0.0f;
        KeyFrame pose;
    };

    float duration = 0.0f;
    std::vector<std::vector<Key>> nodes; // keys in time order, one list per node

    // Reads our ".anm" format through the file functions; null (and a log line) on failure.
    static Animation* Read(const char* name);
    bool Write(const char* name) const;

    // The node's pose at the time (clamped to the keys): rotations slerped, translations mixed.
    KeyFrame PoseAt(int node, float time) const;
};

// Plays one animation on a hierarchy: keeps the time and the current pose of every node. Poses are
// recomputed only when the time changes, so poses written by hand survive a step of 0.
class Interpolator
{
public:
    explicit Interpolator(int nodeCount = 0) : poses(nodeCount) {}

    // Null stops playing; an animation for another node count fails.
    bool SetAnimation(const Animation* animation);
    const Animation* GetAnimation() const { return animation; }
    float GetTime() const { return time; }
    float GetDuration() const { return animation ? animation->duration : 0.0f; }
    // Signed: moves forward or back; 0 does nothing.
    void AddTime(float step);

    int GetNodeCount() const { return int(poses.size()); }
    KeyFrame& GetPose(int node) { return poses[node]; }

private:
    void Recompute();

    const Animation* animation = nullptr;
    float time = 0.0f;
    std::vector<KeyFrame> poses;
};

} // namespace gfx
