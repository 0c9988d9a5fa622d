#pragma once

#include "platform/gfx/Matrix.h"

class Clump;

namespace gfx
{
class Material;
} // namespace gfx

// The moving tracks of a tank's hull: the fourth textured material of the model, in model order, has its
// texture coordinates shifted along u by a transform this object owns.
class TrackScroll
{
public:
    TrackScroll() = default;
    // Gives the material back its plain coordinates.
    ~TrackScroll();
    TrackScroll(const TrackScroll&) = delete;
    TrackScroll& operator=(const TrackScroll&) = delete;

    // False, with a warning naming the model, when it has fewer than four textured materials: nothing scrolls.
    bool Attach(Clump* hull);
    void Detach();
    // The texture shift in texture widths.
    void SetOffset(float u);
    gfx::Material* GetMaterial() const { return material; }
    const gfx::Matrix& GetTransform() const { return transform; }

private:
    static constexpr int TRACK_MATERIAL = 3;

    gfx::Material* material = nullptr;
    gfx::Matrix transform;
};
