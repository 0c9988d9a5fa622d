#pragma once

#include "render/WireframeShape.h"

// A cylinder along the local z axis, centred on its position: side lines and the two rings.
class WireframeCylinder : public WireframeShape
{
public:
    WireframeCylinder() : WireframeShape(COLOR_WHITE) {}
    WireframeCylinder(float radius, float length, const Color& colour);

    const char* GetClassName() const override { return "WireframeCylinder"; }
    void Serialize(Serializer* serializer, const char* name) override;

    int64_t GetVertexCount() const override { return 2 * int64_t(Longitudes(longitudeCount)); }
    void BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const override;

    float radius = 1.0f;
    float length = 1.0f;
    int longitudeCount = 40;
};
