#pragma once

#include "engine/Vector3.h"

// A line segment from start to start + delta.
struct Segment {
    Vector3 start;
    Vector3 delta;
};

// A cylinder around centre; height is its full length along the unit axis. An open cylinder has no caps.
struct Cylinder {
    Vector3 centre;
    Vector3 axis;
    float height;
    float radius;
    bool capped;
};

// Finds where the segment crosses the cylinder's surface: at most two points, nearest to the start first.
// A segment shorter than 1e-6 meets nothing.
bool IntersectSegmentCylinder(const Segment& segment, const Cylinder& cylinder, int& count, Vector3 points[2]);
