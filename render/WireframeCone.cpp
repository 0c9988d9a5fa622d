#include "render/WireframeCone.h"

#include "engine/Serializer.h"

#include <cmath>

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
    float cosine = std::cos(angle);
    float rim = cosine == 0.0f ? 1.0f : length * std::sin(angle) / cosine;
    points.clear();
    for (int i = 0; i < n; ++i) {
        float t = float(i) * step;
        points.emplace_back(0.0f, 0.0f, 0.0f);
        points.emplace_back(rim * std::sin(t), rim * std::cos(t), length);
    }
    RingLines(n, indices);
}
