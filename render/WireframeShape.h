#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"

#include <cstdint>
#include <vector>

// A render object drawn as a line list at its position and rotation, through the immediate 3D cache.
// The points are rebuilt at every draw; the shape holds no kit resources between frames.
class WireframeShape : public RenderObject
{
public:
    static constexpr int64_t MAX_VERTICES = 65536; // what 16-bit indices can address
    // The shapes' points are placed with this rounding of pi, slightly below the true value.
    static constexpr float SHAPE_PI = 3.1415925f;

    void SetColor(const Color& newColor) { color = newColor; }
    const Color& GetColor() const { return color; }

    virtual int64_t GetVertexCount() const = 0;
    // The lines in local coordinates: the points, and pairs of point numbers. For shapes of at most
    // MAX_VERTICES points.
    virtual void BuildLines(std::vector<Vector3>& points, std::vector<uint16_t>& indices) const = 0;

    // A shape of more vertices than 16-bit indices address is not drawn.
    void Render() override;
    void Update(float /*dt*/) override {}

protected:
    explicit WireframeShape(const Color& newColor) : color(newColor) {}

    void SerializePose(Serializer* serializer);
    // Counts from settings: one longitude at least, and no more than the indices can address.
    static int Longitudes(int count);
    // The lines of a shape of 2n points standing in pairs 2i, 2i + 1 around a ring: each pair joined,
    // and each point joined to its neighbour on its own ring.
    static void RingLines(int n, std::vector<uint16_t>& indices);

    Color color;

private:
    std::vector<Vector3> points;
    std::vector<uint16_t> indices;
};
