/*
 * Builds a sphere's line list from its two counts: a grid of points stored meridian after
 * meridian, with two lines leaving each point. GetVertexCount and BuildLines pass the counts
 * through the same Longitudes and Latitudes limits, so the count promised is the number of points
 * built.
 */
#include "render/WireframeSphere.h"

#include "engine/Serializer.h"

#include <algorithm>
#include <cmath>

WireframeSphere::WireframeSphere(float newRadius, const Color& colour) : WireframeShape(colour), radius(newRadius) {}

void WireframeSphere::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Wire Frame Sphere", name);
    SerializePose(serializer);
    serializer->Value("radius", &radius);
    serializer->Value("longitude count", &longitudeCount);
    serializer->Value("latitude count", &latitudeCount);
    serializer->Value("Color", &color);
    serializer->EndSection();
}

int64_t WireframeSphere::GetVertexCount() const
{
    return int64_t(Longitudes(longitudeCount)) * Latitudes();
}

void WireframeSphere::BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const
{
    int n = Longitudes(longitudeCount);
    int m = Latitudes();
    float step = 2.0f * SHAPE_PI / float(n);
    // The first and last points of a meridian are the poles: 20 latitudes make 19 steps from 0 to
    // pi, and each meridian has its own copy of both poles.
    float latitudeStep = SHAPE_PI / float(m - 1);
    points.clear();
    indices.clear();
    for (int k = 0; k < n; ++k) {
        float phi = float(k) * step;
        for (int l = 0; l < m; ++l) {
            float theta = float(l) * latitudeStep;
            points.emplace_back(radius * std::cos(theta), radius * std::sin(theta) * std::sin(phi),
                                radius * std::sin(theta) * std::cos(phi));
            // Point l of meridian k has index k * m + l. With m = 20, point 19 of meridian 0 is
            // joined to 39 on the next meridian and, through the modulo, back to 0, a line from
            // pole to pole along the axis.
            const int lines[4] = {k * m + l, k * m + (l + 1) % m, k * m + l, ((k + 1) % n) * m + l};
            for (int index : lines) {
                indices.push_back(uint16_t(index));
            }
        }
    }
}

int WireframeSphere::Latitudes() const
{
    return int(std::clamp<int64_t>(latitudeCount, 2, MAX_VERTICES));
}
