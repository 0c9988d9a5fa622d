#pragma once

#include <cstdint>

// The kit's own small value types: no game or library type crosses its interface.
namespace gfx
{

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Inline: posing vertices, line tests and matrix work call these per vertex and per triangle.
inline Vector operator+(const Vector& a, const Vector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector operator-(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector operator*(const Vector& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

inline float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector& v);
// A zero vector stays zero.
Vector Normalize(const Vector& v);

// A rotation as a unit quaternion.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The shortest-path spherical interpolation, renormalised.
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);

// A colour as four bytes.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

bool operator==(const Rgba& a, const Rgba& b);

// A packed vertex colour: alpha in bits 24-31, then red, green, blue.
uint32_t PackArgb(const Rgba& colour);
Rgba UnpackArgb(uint32_t argb);

// A rectangle in pixels from the top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace gfx
