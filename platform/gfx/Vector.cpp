#include "platform/gfx/Vector.h"

#include <cmath>

namespace gfx
{

Vector operator+(const Vector& a, const Vector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector operator-(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector operator*(const Vector& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector& v)
{
    return std::sqrt(Dot(v, v));
}

Vector Normalize(const Vector& v)
{
    float length = Length(v);
    return length > 0.0f ? v * (1.0f / length) : v;
}

bool operator==(const Rgba& a, const Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

uint32_t PackArgb(const Rgba& colour)
{
    return uint32_t(colour.a) << 24 | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
}

Rgba UnpackArgb(uint32_t argb)
{
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

} // namespace gfx
