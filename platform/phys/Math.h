#pragma once

// The physics kit's own small value types. Vectors carry four floats (w unused by most calls),
// quaternions are stored in x, y, z, w order.
namespace phys
{

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct Transform {
    Vector4 position;
    Quaternion rotation;
};

// Row-major 3 x 3 matrix, used for inertia tensors.
struct Matrix3 {
    float m[3][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};

// Mass, centre of mass (body space) and inertia tensor about the centre of mass of a solid body.
struct MassProperties {
    float mass = 0.0f;
    Vector4 centerOfMass;
    Matrix3 inertia;
    float volume = 0.0f;
};

} // namespace phys
