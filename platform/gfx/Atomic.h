#pragma once

#include "platform/gfx/Geometry.h"

namespace gfx
{

class Camera;
class Clump;
class Frame;
class Hierarchy;

// One drawable part of a clump: a geometry (one reference held) placed by a frame.
class Atomic
{
public:
    Atomic(Frame* frame, Geometry* geometry);
    ~Atomic();
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    Frame* GetFrame() const { return frame; }
    void SetFrame(Frame* newFrame) { frame = newFrame; }
    Geometry* GetGeometry() const { return geometry; }
    Clump* GetClump() const { return clump; }
    // The hierarchy whose matrices pose a skinned geometry for this atomic (not owned); without one a
    // skinned atomic draws in its bind pose as stored.
    void SetSkinHierarchy(Hierarchy* poser) { skinHierarchy = poser; }
    Hierarchy* GetSkinHierarchy() const { return skinHierarchy; }
    bool GetMaterialEffects() const { return materialEffects; }
    void SetMaterialEffects(bool enabled) { materialEffects = enabled; }

    // The geometry's sphere placed by the frame; a skinned atomic's sphere is doubled, since its bones
    // may carry the vertices away from the bind pose.
    Sphere GetWorldBoundingSphere() const;
    // Draws with the current camera, lit by the lights of the camera's world that light atomics.
    bool Render() const;

private:
    friend class Clump;

    // Whether its sphere lies wholly behind what the camera has drawn.
    bool IsHidden(const Camera& camera) const;
    // Whether the camera's near plane may cut into it, showing its insides.
    bool ReachesNearPlane(const Camera& camera) const;

    Frame* frame;
    Geometry* geometry;
    Clump* clump = nullptr;
    Hierarchy* skinHierarchy = nullptr;
    bool materialEffects = false;
};

} // namespace gfx
