/*
 * Does the arithmetic of the kit's value types that is not inline in the header: lengths, rotation
 * blending, and colour comparison and packing.
 */
#include "platform/gfx/Vector.h"

#include <cmath>

namespace gfx
{

float Length(const Vector& v)
{
    return std::sqrt(Dot(v, v));
}

Vector Normalize(const Vector& v)
{
    float length = Length(v);
    return length > 0.0f ? v * (1.0f / length) : v;
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t)
{
    float cosine = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // A quaternion and its negative are the same rotation, so a negative cosine flips the second
    // one's weight to take the shorter arc.
    float sign = cosine < 0.0f ? -1.0f : 1.0f;
    cosine *= sign;
    float a = 1.0f - t;
    float b = t * sign;
    // Nearly equal rotations keep the linear weights, since the sine to divide by nears zero.
    if (cosine < 0.9995f) {
        float angle = std::acos(cosine);
        float sine = std::sin(angle);
        a = std::sin((1.0f - t) * angle) / sine;
        b = std::sin(t * angle) / sine * sign;
    }
    Quaternion q = {a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z, a * from.w + b * to.w};
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 0.0f ? Quaternion{q.x / length, q.y / length, q.z / length, q.w / length} : Quaternion();
}

bool operator==(const Rgba& a, const Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

uint32_t PackArgb(const Rgba& colour)
{
    // Opaque red, r = 255 and a = 255, packs to 0xFFFF0000.
    return uint32_t(colour.a) << 24 | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
}

Rgba UnpackArgb(uint32_t argb)
{
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

} // namespace gfx
