/*
 * Evaluates a curve through control points and moves the points to and from chunk streams.
 * FindPosition picks the segment that t falls in, derives a tangent for each of its ends from the
 * neighbouring points and blends the four with a cubic. Write puts out the count and then the
 * points, Read takes them back, and WriteFile wraps Write in a chunk file.
 */
#include "platform/gfx/Spline.h"

#include "platform/gfx/Log.h"
#include "platform/gfx/SceneStream.h"
#include "platform/gfx/Stream.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gfx
{

bool Spline::FindPosition(SplinePath path, float t, Vector& position, Vector& tangent) const
{
    if (points.empty()) {
        return false;
    }
    int count = int(points.size());
    if (count == 1) {
        position = points[0];
        tangent = Vector();
        return true;
    }
    // Not a number gives the start: a NaN would index far outside the points.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    float scaled = t * float(count - 1);
    // With 5 points, t = 0.6 gives 2.4: segment 2, u = 0.4. At t = 1 the cap picks the last
    // segment with u = 1 instead of reading past the end.
    int segment = std::min(int(scaled), count - 2);
    float u = scaled - float(segment);
    const Vector& p1 = points[segment];
    const Vector& p2 = points[segment + 1];
    Vector m1, m2;
    if (path == SplinePath::NiceEnds) {
        m1 = segment == 0 ? Vector() : (p2 - points[segment - 1]) * 0.5f;
        m2 = segment + 2 >= count ? Vector() : (points[segment + 2] - p1) * 0.5f;
    } else {
        // Mirroring the missing neighbour makes the end tangent simply p2 - p1.
        Vector p0 = segment == 0 ? p1 * 2.0f - p2 : points[segment - 1];
        Vector p3 = segment + 2 >= count ? p2 * 2.0f - p1 : points[segment + 2];
        m1 = (p2 - p0) * 0.5f;
        m2 = (p3 - p1) * 0.5f;
    }
    // Cubic Hermite basis and its derivative.
    float u2 = u * u;
    float u3 = u2 * u;
    position = p1 * (2 * u3 - 3 * u2 + 1) + m1 * (u3 - 2 * u2 + u) + p2 * (-2 * u3 + 3 * u2) + m2 * (u3 - u2);
    Vector perSegment =
        p1 * (6 * u2 - 6 * u) + m1 * (3 * u2 - 4 * u + 1) + p2 * (-6 * u2 + 6 * u) + m2 * (3 * u2 - 2 * u);
    // Chain rule: u runs count - 1 times as fast as t.
    tangent = perSegment * float(count - 1);
    return true;
}

Spline* Spline::Read(Stream& stream)
{
    uint32_t count = 0;
    if (!SceneStream::ReadCount(stream, 12, count)) {
        LogError("spline: bad point count");
        return nullptr;
    }
    auto spline = std::make_unique<Spline>();
    spline->points.resize(count);
    static_assert(sizeof(Vector) == 12, "points are read as one array");
    // On a short read or a bad number the unique_ptr frees the spline; otherwise the caller owns
    // it.
    bool read = stream.ReadArray(spline->points) &&
                stream.CheckFinite(reinterpret_cast<const float*>(spline->points.data()), spline->points.size() * 3);
    return read ? spline.release() : nullptr;
}

void Spline::Write(Stream& stream) const
{
    stream.WriteU32(uint32_t(points.size()));
    for (const Vector& point : points) {
        stream.WriteVector(point);
    }
}

bool Spline::WriteFile(const char* name) const
{
    return Stream::WriteChunkFile(name, CHUNK_SPLINE, [this](Stream& stream) { Write(stream); });
}

} // namespace gfx
