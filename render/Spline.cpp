/*
 * Wraps a kit spline: Load reads one from a file and measures it, the queries convert the kit's
 * vectors to the engine's, and Destroy or the destructor frees it. The object owns the kit spline,
 * and length and controlPointCount describe the one it holds.
 */
#include "render/Spline.h"

#include "engine/Debug.h"
#include "platform/gfx/Spline.h"
#include "platform/gfx/Stream.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

Vector3 FromKit(const gfx::Vector& v)
{
    return Vector3(v.x, v.y, v.z);
}

} // namespace

Spline::~Spline()
{
    delete spline;
}

bool Spline::Load(const char* fileName)
{
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(fileName));
    if (!stream) {
        DebugError("Spline::Load: Failed to load file <%s>!\n", fileName);
        return false;
    }
    if (!stream->FindChunk(gfx::CHUNK_SPLINE)) {
        DebugError("Spline::Load: Could not find chunk.\n");
        return false;
    }
    gfx::Spline* loaded = gfx::Spline::Read(*stream);
    if (!loaded) {
        DebugError("Spline::Load: <%s> holds no readable spline\n", fileName);
        return false;
    }
    // The old spline goes only once the new one has been read, so a failed load leaves the object
    // as it was.
    delete spline;
    spline = loaded;
    length = 0.0f;
    controlPointCount = int(spline->points.size());
    // Points (0, 0, 0), (3, 4, 0) and (3, 4, 2) give 5 + 2 = 7; with one point or none the length
    // stays 0.
    for (int i = 0; i + 1 < controlPointCount; ++i) {
        length += FromKit(spline->points[i + 1] - spline->points[i]).Length();
    }
    if (controlPointCount < 2) {
        DebugWarning("Spline::Load: <%s> has %d control points, too few for a path\n", fileName, controlPointCount);
    }
    return true;
}

void Spline::Destroy()
{
    if (!spline) {
        DebugError("Spline::Destroy: Error, can't destroy NULL-Pointer Spline!\n");
        return;
    }
    delete spline;
    spline = nullptr;
    length = 0.0f;
    controlPointCount = 0;
}

bool Spline::GetControlPoint(int index, Vector3& point) const
{
    if (!spline || controlPointCount == 0) {
        return false;
    }
    // With 4 points, index 9 gives point 3 and index -2 gives point 0.
    point = FromKit(spline->points[std::clamp(index, 0, controlPointCount - 1)]);
    return true;
}

bool Spline::FindPosition(float t, Vector3& position, Vector3& tangent) const
{
    if (!spline || controlPointCount == 0) {
        return false;
    }
    // 2.25 becomes 0.25 and 2.0 becomes 0, the start of the path, while 1.0 still means its end.
    if (t > 1.0f) {
        t -= std::floor(t);
    }
    gfx::SplinePath path = niceEnds ? gfx::SplinePath::NiceEnds : gfx::SplinePath::Smooth;
    gfx::Vector kitPosition, kitTangent;
    if (!spline->FindPosition(path, std::max(t, 0.0f), kitPosition, kitTangent)) {
        return false;
    }
    position = FromKit(kitPosition);
    tangent = FromKit(kitTangent);
    return true;
}
