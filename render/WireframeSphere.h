#pragma once

#include "render/WireframeShape.h"

// A sphere around its position of meridians and parallels; the poles lie on the local x axis.
class WireframeSphere : public WireframeShape
{
public:
    WireframeSphere() : WireframeShape(COLOR_WHITE) {}
    WireframeSphere(float radius, const Color& colour);

    const char* GetClassName() const override { return "WireframeSphere"; }
    void Serialize(Serializer* serializer, const char* name) override;

    int64_t GetVertexCount() const override;
    void BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const override;

    float radius = 1.0f;
    int longitudeCount = 40;
    int latitudeCount = 20;

private:
    // Two latitudes at least: the step between them divides by the count less one.
    int Latitudes() const;
};
