#pragma once

#include "platform/gfx/Matrix.h"

#include <vector>

namespace gfx
{

class Camera;

// A coarse depth picture of a camera's view, drawn on the CPU from large opaque surfaces, so that what lies
// wholly behind them is never handed to the device. A cell holds the farthest depth of a surface that covers
// the cell whole, and a box counts as hidden only where every cell it touches holds a surface nearer than
// its nearest corner: the device, which draws those surfaces with its depth test, would show none of it.
class OcclusionBuffer
{
public:
    // Pixels a side of a cell.
    static constexpr int CELL_PIXELS = 8;

    // Hides nothing until the next Begin: the depth raster was cleared or replaced, or a draw wrote depth
    // without testing it.
    void Reset() { ready = false; }
    // Whether it holds surfaces drawn since the last Reset in the camera's view as it stands now.
    bool IsReadyFor(const Camera& camera) const;
    // An empty picture of the camera's view as it stands.
    void Begin(const Camera& camera);
    // Corners of a flat convex polygon in world space, in order round it, that the device draws opaque, with
    // its depth test and depth writes and without culling faces.
    static constexpr int MAX_CORNERS = 4;
    void AddOccluder(const Vector* corners, int count);
    // Whether the world-space box lies wholly behind the surfaces added, in the camera's view as it stands.
    bool Hides(const Camera& camera, const Vector& minimum, const Vector& maximum) const;

private:
    // A point in cells across and down, at its distance along the view.
    struct CellPoint {
        float x, y, depth;
    };

    // The inverse of the depth across the cells, which is linear over a flat surface.
    struct InverseDepth {
        double perX, perY, offset;
    };

    CellPoint Project(const Vector& inCamera) const;
    void Fill(const CellPoint* corners, int count, const InverseDepth& inverse);
    // How much farther than a surface a point must lie to fail the device's depth test for certain.
    float DepthMargin(float depth) const;

    bool ready = false;
    Matrix worldToCamera;
    float viewX = 1.0f;
    float viewY = 1.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    int width = 0;
    int height = 0;
    std::vector<float> depths; // row by row; beyond the far clip where nothing covers a cell
};

} // namespace gfx
