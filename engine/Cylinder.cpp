#include "engine/Cylinder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{

// Up to two parameters along the unit direction, in the order they are found.
struct LineHits {
    void Add(float t)
    {
        if (count < 2)
            values[count++] = t;
    }

    float values[2];
    int count = 0;
};

// Roots of the side surface (a t^2 + 2 q t + c = 0, with discriminant d = q^2 - a c) between low and high.
void AddSideHits(LineHits& hits, float a, float q, float d, float low, float high)
{
    if (d < 0.0f)
        return;
    auto addWithin = [&](float t) {
        if (t >= low && t <= high)
            hits.Add(t);
    };
    if (d == 0.0f) {
        addWithin(-q / a);
        return;
    }
    float root = std::sqrt(d);
    addWithin((-q - root) / a);
    addWithin((root - q) / a);
}

} // namespace

bool IntersectSegmentCylinder(const Segment& segment, const Cylinder& cylinder, int& count, Vector3 points[2])
{
    count = 0;

    // Work in the cylinder's frame: u and v across the axis, z along it.
    Vector3 axis = cylinder.axis;
    Vector3 u;
    Vector3 v;
    MakeOrthonormalBasis(u, v, axis, true);
    Vector3 d(u.Dot(segment.delta), v.Dot(segment.delta), axis.Dot(segment.delta));
    float length = d.Normalize(1e-6f);
    if (length == 0.0f)
        return false;
    const float k = 1.0f / length;
    const Vector3 offset = segment.start - cylinder.centre;
    const Vector3 s(u.Dot(offset), v.Dot(offset), axis.Dot(offset));

    const float h = cylinder.height * 0.5f;
    const float r2 = cylinder.radius * cylinder.radius;
    const float radial2 = s.x * s.x + s.y * s.y;
    const float a = d.x * d.x + d.y * d.y;
    const float q = d.x * s.x + d.y * s.y;
    const float discriminant = q * q - (radial2 - r2) * a;
    const float infinity = std::numeric_limits<float>::infinity();

    LineHits hits;
    if (std::fabs(d.z) >= 1.0f) {
        bool meetsCaps = cylinder.capped ? radial2 <= r2 : radial2 == r2;
        if (meetsCaps) {
            hits.Add((h - s.z) / d.z);
            hits.Add((-h - s.z) / d.z);
        }
    } else if (std::fabs(d.z) <= 1e-12f) {
        if (std::fabs(s.z) <= h)
            AddSideHits(hits, a, q, discriminant, -infinity, infinity);
    } else {
        const float t1 = (h - s.z) / d.z;
        const float t2 = (-h - s.z) / d.z;
        if (cylinder.capped) {
            for (float t : {t1, t2}) {
                float x = s.x + t * d.x;
                float y = s.y + t * d.y;
                if (x * x + y * y <= r2)
                    hits.Add(t);
            }
        }
        AddSideHits(hits, a, q, discriminant, std::min(t1, t2), std::max(t1, t2));
    }

    // Callers take the first point as the place the segment struck.
    if (hits.count == 2 && hits.values[1] < hits.values[0])
        std::swap(hits.values[0], hits.values[1]);

    // Distances along the unit direction become segment parameters: 0 at the start, 1 at the end.
    for (int i = 0; i < hits.count; ++i) {
        float t = hits.values[i] * k;
        if (t >= 0.0f && t <= 1.0f)
            points[count++] = segment.start + segment.delta * t;
    }
    return count > 0;
}
