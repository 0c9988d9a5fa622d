#pragma once

#include "platform/gfx/Vector.h"

#include <vector>

namespace gfx
{

class Stream;

enum class SplinePath { Smooth = 10, NiceEnds = 11 };

// A curve through control points. Smooth runs a Catmull-Rom curve through the points with the end
// segments mirrored; nice ends eases into the first and last point with zero-length end tangents.
class Spline
{
public:
    std::vector<Vector> points;

    // Position and tangent (per unit of t) at t in [0, 1] (clamped); false without points.
    bool FindPosition(SplinePath path, float t, Vector& position, Vector& tangent) const;

    // The body of a spline chunk (CHUNK_SPLINE); null (and a log line) for bad data.
    static Spline* Read(Stream& stream);
    void Write(Stream& stream) const;
    bool WriteFile(const char* name) const;
};

} // namespace gfx
