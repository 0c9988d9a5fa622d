#pragma once

#include "platform/phys/Shape.h"

#include <vector>

namespace phys
{

// The convex hull of a point cloud, with a convex radius (collision skin) around it. Its volume, centroid and
// inertia are computed from the hull's faces, so off-centre hulls get their true centre of mass.
class ConvexHullShape : public Shape
{
public:
    // Null (with a report) when the points span no volume: fewer than four points off one plane.
    static ConvexHullShape* Create(const std::vector<Vector4>& points, float radius = 0.02f);

    const std::vector<Vector4>& GetVertices() const { return vertices; }
    float GetRadius() const;
    bool GetVolumeProperties(MassProperties& out) const override { return out = volumeProperties, true; }

private:
    ConvexHullShape(Native* native, std::vector<Vector4> vertices, const MassProperties& properties);

    std::vector<Vector4> vertices;
    MassProperties volumeProperties;
};

} // namespace phys
