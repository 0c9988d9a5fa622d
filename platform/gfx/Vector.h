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

Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(const Vector& v, float s);
float Dot(const Vector& a, const Vector& b);
Vector Cross(const Vector& a, const Vector& b);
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
