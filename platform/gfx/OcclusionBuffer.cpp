#include "platform/gfx/OcclusionBuffer.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfx
{
namespace
{

constexpr float NOTHING = std::numeric_limits<float>::infinity();
// The coarsest depth raster the device keeps: 24 bits.
constexpr float DEPTH_STEPS = 16777216.0f;

bool SameMatrix(const Matrix& a, const Matrix& b)
{
    const Vector* rows[2][4] = {{&a.right, &a.up, &a.at, &a.pos}, {&b.right, &b.up, &b.at, &b.pos}};
    for (int i = 0; i < 4; ++i) {
        if (rows[0][i]->x != rows[1][i]->x || rows[0][i]->y != rows[1][i]->y || rows[0][i]->z != rows[1][i]->z) {
            return false;
        }
    }
    return true;
}

// The cells of a view of the raster's size.
void CellsOf(const Camera& camera, int& width, int& height)
{
    const Raster* raster = camera.GetFrameBuffer();
    width = raster ? (raster->GetRect().width + OcclusionBuffer::CELL_PIXELS - 1) / OcclusionBuffer::CELL_PIXELS : 0;
    height = raster ? (raster->GetRect().height + OcclusionBuffer::CELL_PIXELS - 1) / OcclusionBuffer::CELL_PIXELS : 0;
}

// The part of a camera-space polygon at or beyond the near plane; at most one corner more than it had.
int ClipToNear(const Vector* in, int count, float nearClip, Vector* out)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Vector& from = in[i];
        const Vector& to = in[(i + 1) % count];
        bool fromIn = from.z >= nearClip;
        bool toIn = to.z >= nearClip;
        if (fromIn) {
            out[kept++] = from;
        }
        if (fromIn != toIn) {
            float t = (nearClip - from.z) / (to.z - from.z);
            out[kept++] = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, nearClip};
        }
    }
    return kept;
}

// An edge's side of a point, positive inside a triangle whose corners run counter-clockwise in cells.
struct Edge {
    double a = 0.0, b = 0.0, c = 0.0;
    Edge() = default;
    Edge(double x0, double y0, double x1, double y1) : a(y0 - y1), b(x1 - x0), c(-(y0 - y1) * x0 - (x1 - x0) * y0) {}
    // The least over the cell at (x, y): the linear function is least at one corner.
    double LeastOverCell(int x, int y) const { return a * (a < 0.0 ? x + 1 : x) + b * (b < 0.0 ? y + 1 : y) + c; }
};

} // namespace

bool OcclusionBuffer::IsReadyFor(const Camera& camera) const
{
    if (!ready) {
        return false;
    }
    int cellsAcross = 0;
    int cellsDown = 0;
    CellsOf(camera, cellsAcross, cellsDown);
    return cellsAcross == width && cellsDown == height && camera.GetViewWindowX() == viewX &&
           camera.GetViewWindowY() == viewY && camera.GetDrawNearClip() == nearClip &&
           camera.GetDrawFarClip() == farClip && SameMatrix(camera.GetWorldToCamera(), worldToCamera);
}

void OcclusionBuffer::Begin(const Camera& camera)
{
    CellsOf(camera, width, height);
    worldToCamera = camera.GetWorldToCamera();
    viewX = camera.GetViewWindowX();
    viewY = camera.GetViewWindowY();
    nearClip = camera.GetDrawNearClip();
    farClip = camera.GetDrawFarClip();
    depths.assign(size_t(width) * size_t(height), NOTHING);
    ready = width > 0 && height > 0;
}

OcclusionBuffer::CellPoint OcclusionBuffer::Project(const Vector& inCamera) const
{
    // The camera's right points to the left of the view, as its projection draws it.
    float across = -inCamera.x / (viewX * inCamera.z);
    float down = -inCamera.y / (viewY * inCamera.z);
    return {(1.0f + across) * 0.5f * float(width), (1.0f + down) * 0.5f * float(height), inCamera.z};
}

void OcclusionBuffer::AddOccluder(const Vector* corners, int count)
{
    if (!ready || count < 3 || count > MAX_CORNERS) {
        return;
    }
    Vector inCamera[MAX_CORNERS];
    for (int i = 0; i < count; ++i) {
        inCamera[i] = worldToCamera.TransformPoint(corners[i]);
        // The device clips at the far plane too; a surface reaching beyond it is left out rather than clipped.
        if (!(inCamera[i].z <= farClip)) {
            return;
        }
    }
    // The surface's plane n.p = d in camera space: a point seen at (u, v) = (x / z, y / z) lies at
    // 1 / z = (n.x u + n.y v + n.z) / d, and u and v are linear in the cells.
    Vector normal = Cross(inCamera[1] - inCamera[0], inCamera[2] - inCamera[0]);
    double distance = Dot(normal, inCamera[0]);
    if (!(std::fabs(distance) > 1e-9 * Length(normal) * (Length(inCamera[0]) + 1.0f))) {
        return; // seen edge on
    }
    // From Project: u = -viewX (2 x / width - 1), v = -viewY (2 y / height - 1).
    double perU = normal.x / distance;
    double perV = normal.y / distance;
    InverseDepth inverse{-perU * viewX * 2.0 / width, -perV * viewY * 2.0 / height,
                         perU * viewX + perV * viewY + normal.z / distance};
    Vector clipped[MAX_CORNERS + 1];
    int kept = ClipToNear(inCamera, count, nearClip, clipped);
    if (kept < 3) {
        return;
    }
    CellPoint projected[MAX_CORNERS + 1];
    for (int i = 0; i < kept; ++i) {
        projected[i] = Project(clipped[i]);
    }
    Fill(projected, kept, inverse);
}

void OcclusionBuffer::Fill(const CellPoint* corners, int count, const InverseDepth& inverse)
{
    double twiceArea = 0.0;
    for (int i = 0; i < count; ++i) {
        const CellPoint& a = corners[i];
        const CellPoint& b = corners[(i + 1) % count];
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (!(std::fabs(twiceArea) > 1e-9)) {
        return;
    }
    // Edges with the inside to their left, whichever way round the corners run on screen.
    Edge edges[MAX_CORNERS + 1];
    float low[2] = {NOTHING, NOTHING};
    float high[2] = {-NOTHING, -NOTHING};
    for (int i = 0; i < count; ++i) {
        const CellPoint& a = corners[i];
        const CellPoint& b = corners[(i + 1) % count];
        edges[i] = twiceArea > 0.0 ? Edge(a.x, a.y, b.x, b.y) : Edge(b.x, b.y, a.x, a.y);
        low[0] = std::min(low[0], a.x);
        low[1] = std::min(low[1], a.y);
        high[0] = std::max(high[0], a.x);
        high[1] = std::max(high[1], a.y);
    }
    // Only cells lying wholly inside the polygon.
    auto firstCell = [](float at, int cells) { return int(std::ceil(std::clamp(at, 0.0f, float(cells)))); };
    auto endCell = [](float at, int cells) { return int(std::floor(std::clamp(at, 0.0f, float(cells)))); };
    int left = firstCell(low[0], width);
    int right = endCell(high[0], width);
    int top = firstCell(low[1], height);
    int bottom = endCell(high[1], height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            bool inside = true;
            for (int i = 0; i < count && inside; ++i) {
                inside = edges[i].LeastOverCell(x, y) >= 0.0;
            }
            // The farthest point of the surface over the cell lies at the corner where its inverse is least.
            double least = inverse.perX * (inverse.perX > 0.0 ? x : x + 1) +
                           inverse.perY * (inverse.perY > 0.0 ? y : y + 1) + inverse.offset;
            if (inside && least > 0.0) {
                float& cell = depths[size_t(y) * size_t(width) + size_t(x)];
                cell = std::min(cell, float(1.0 / least));
            }
        }
    }
}

float OcclusionBuffer::DepthMargin(float depth) const
{
    // A few steps of the device's depth values at that distance, and the rounding of the CPU's own sums.
    float step = depth * depth * (farClip - nearClip) / (farClip * nearClip * DEPTH_STEPS);
    return 4.0f * step + depth * 1e-5f;
}

bool OcclusionBuffer::Hides(const Camera& camera, const Vector& minimum, const Vector& maximum) const
{
    if (!IsReadyFor(camera)) {
        return false;
    }
    // The box's nearest point lies at a corner, since the depth is linear in space; a box reaching the
    // near plane may cover any part of the view.
    float nearest = NOTHING;
    float left = NOTHING;
    float top = NOTHING;
    float right = -NOTHING;
    float bottom = -NOTHING;
    for (int i = 0; i < 8; ++i) {
        Vector corner = worldToCamera.TransformPoint(
            {i & 1 ? maximum.x : minimum.x, i & 2 ? maximum.y : minimum.y, i & 4 ? maximum.z : minimum.z});
        if (!(corner.z >= nearClip)) {
            return false;
        }
        CellPoint cell = Project(corner);
        nearest = std::min(nearest, cell.depth);
        left = std::min(left, cell.x);
        right = std::max(right, cell.x);
        top = std::min(top, cell.y);
        bottom = std::max(bottom, cell.y);
    }
    // Every cell the box's outline touches; one wholly outside the view is not this test's to turn away.
    int x0 = int(std::floor(std::clamp(left, 0.0f, float(width))));
    int x1 = int(std::floor(std::clamp(right, -1.0f, float(width - 1))));
    int y0 = int(std::floor(std::clamp(top, 0.0f, float(height))));
    int y1 = int(std::floor(std::clamp(bottom, -1.0f, float(height - 1))));
    if (x0 > x1 || y0 > y1) {
        return false;
    }
    float limit = nearest - DepthMargin(nearest);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!(depths[size_t(y) * size_t(width) + size_t(x)] < limit)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace gfx
