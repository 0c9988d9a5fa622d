#pragma once

#include "engine/Vector3.h"

namespace gfx
{
class Spline;
} // namespace gfx

// A kit spline read from a file: its control points, the summed straight length between them and
// position-and-tangent queries along it.
class Spline
{
public:
    Spline() = default;
    ~Spline();
    Spline(const Spline&) = delete;
    Spline& operator=(const Spline&) = delete;

    // Reads the spline chunk of the stream; false, with a log line, when there is none.
    bool Load(const char* fileName);
    void Destroy();

    float GetLength() const { return length; }
    int GetControlPointCount() const { return controlPointCount; }
    // The index is held inside the list; false, with the point untouched, without points.
    bool GetControlPoint(int index, Vector3& point) const;
    // A t above 1 keeps its fractional part (1 itself stays 1) and one below 0 counts as 0; false, with
    // the outputs untouched, without points.
    bool FindPosition(float t, Vector3& position, Vector3& tangent) const;

    // The kit's nice-ends path (true, the default) or its smooth path.
    bool niceEnds = true;

private:
    gfx::Spline* spline = nullptr;
    float length = 0.0f;
    int controlPointCount = 0;
};
