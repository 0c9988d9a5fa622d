#include "render/WireframeCone.h"

#include "engine/Serializer.h"

#include <cmath>

namespace
{

constexpr float RIGHT_ANGLE_COSINE = 1e-6f;

} // namespace

WireframeCone::WireframeCone(float newLength, float newAngle, const Color& colour)
    : WireframeShape(colour), length(newLength), angle(newAngle)
{
}

void WireframeCone::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Wire Frame Cylinder", name);
    SerializePose(serializer);
    serializer->Value("length", &length);
    serializer->Hint("angle", "");
    serializer->Value("angle", &angle);
    serializer->Value("longitude count", &longitudeCount);
    serializer->Value("Color", &color);
    serializer->EndSection();
}

void WireframeCone::BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const
{
    int n = Longitudes(longitudeCount);
    float step = 2.0f * SHAPE_PI / float(n);
    // The float nearest pi / 2 has a cosine of 7.5e-8, not 0: a side that close to a right angle has no rim
    // in reach, and the radius falls back to 1.
    float cosine = std::cos(angle);
    float rim = std::fabs(cosine) < RIGHT_ANGLE_COSINE ? 1.0f : length * std::sin(angle) / cosine;
    points.clear();
    for (int i = 0; i < n; ++i) {
        float t = float(i) * step;
        points.emplace_back(0.0f, 0.0f, 0.0f);
        points.emplace_back(rim * std::sin(t), rim * std::cos(t), length);
    }
    RingLines(n, indices);
}
