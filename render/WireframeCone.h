#pragma once

#include "render/WireframeShape.h"

// A cone with its apex at its position, opening along the local z axis: side lines and the rim.
class WireframeCone : public WireframeShape
{
public:
    WireframeCone() : WireframeShape(COLOR_WHITE) {}
    WireframeCone(float length, float angle, const Color& colour);

    const char* GetClassName() const override { return "WireframeCone"; }
    // Listed under the cylinder's section name, which stored settings use.
    void Serialize(Serializer* serializer, const char* name) override;

    int64_t GetVertexCount() const override { return 2 * int64_t(Longitudes(longitudeCount)); }
    void BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const override;

    float length = 1.0f;
    float angle = 1.5707963f; // from the axis to the side, radians
    int longitudeCount = 40;
};
