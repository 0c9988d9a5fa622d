/*
 * Builds a cylinder's outline as pairs of points around the z axis, which WireframeShape joins
 * into lines, places and draws.
 */
#include "render/WireframeCylinder.h"

#include "engine/Serializer.h"

#include <cmath>

WireframeCylinder::WireframeCylinder(float newRadius, float newLength, const Color& colour)
    : WireframeShape(colour), radius(newRadius), length(newLength)
{
}

void WireframeCylinder::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Wire Frame Cylinder", name);
    SerializePose(serializer);
    serializer->Value("radius", &radius);
    serializer->Value("length", &length);
    serializer->Value("longitude count", &longitudeCount);
    serializer->Value("Color", &color);
    serializer->EndSection();
}

void WireframeCylinder::BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const
{
    int n = Longitudes(longitudeCount);
    float step = 2.0f * SHAPE_PI / float(n);
    points.clear();
    for (int i = 0; i < n; ++i) {
        float t = float(i) * step;
        // The bottom point comes first, then the top one at the same angle, giving the even and
        // odd numbering RingLines expects. With 4 longitudes and length 2, points 0 and 1 are (0,
        // radius, -1) and (0, radius, 1).
        points.emplace_back(radius * std::sin(t), radius * std::cos(t), -length / 2.0f);
        points.emplace_back(radius * std::sin(t), radius * std::cos(t), length / 2.0f);
    }
    RingLines(n, indices);
}
