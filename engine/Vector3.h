#pragma once

// Position, direction or a set of Euler angles.
class Vector3
{
public:
    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    void Set(float newX, float newY, float newZ);
    // Each component becomes byte / 255.
    void SetFromBytes(int r, int g, int b);

    Vector3 operator+(const Vector3& v) const;
    Vector3 operator-(const Vector3& v) const;
    Vector3 operator*(float s) const;
    // Multiplies by 1 / s; a divisor of exactly 0 gives the largest float in every component.
    Vector3 operator/(float s) const;
    Vector3& operator+=(const Vector3& v);
    Vector3& operator-=(const Vector3& v);
    Vector3& operator*=(float s);
    Vector3& operator/=(float s);

    float Length() const;
    float Dot(const Vector3& v) const;
    Vector3 Cross(const Vector3& v) const;

    // Divides by the length without looking at it.
    void Normalize();
    // Divides by the length and returns it when it exceeds epsilon; otherwise returns 0 and changes nothing.
    float Normalize(float epsilon);

    float x;
    float y;
    float z;
};

Vector3 operator*(float s, const Vector3& v);

// Builds u and v so that u, v and n are perpendicular; n is normalised first unless told it already is.
void MakeOrthonormalBasis(Vector3& u, Vector3& v, Vector3& n, bool normalized);

inline constexpr Vector3 VECTOR3_ZERO(0.0f, 0.0f, 0.0f);
inline constexpr Vector3 VECTOR3_X(1.0f, 0.0f, 0.0f);
inline constexpr Vector3 VECTOR3_Y(0.0f, 1.0f, 0.0f);
inline constexpr Vector3 VECTOR3_Z(0.0f, 0.0f, 1.0f);
