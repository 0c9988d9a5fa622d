#pragma once

#include "engine/Object.h"
#include "engine/Vector3.h"

#include <memory>

// The source of one starting vector of a particle: a point, or a random point in a box or on a sphere.
// The type number names the kind in settings text, where the holder below lists it.
class VectorEmitter : public Object
{
public:
    virtual Vector3 Emit() = 0;
    int GetType() const { return type; }

protected:
    explicit VectorEmitter(int type) : type(type) {}

private:
    int type;
};

class PointEmitter : public VectorEmitter
{
public:
    static constexpr int TYPE = 0;

    explicit PointEmitter(const Vector3& position = VECTOR3_ZERO) : VectorEmitter(TYPE), position(position) {}
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "PointEmitter"; }
    Vector3 Emit() override { return position; }

private:
    Vector3 position;
};

// Uniform over position ± size on each axis.
class BoxEmitter : public VectorEmitter
{
public:
    static constexpr int TYPE = 1;

    explicit BoxEmitter(const Vector3& position = VECTOR3_ZERO, const Vector3& size = VECTOR3_ZERO)
        : VectorEmitter(TYPE), position(position), size(size)
    {
    }
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "BoxEmitter"; }
    Vector3 Emit() override;

private:
    Vector3 position;
    Vector3 size;
};

// Points on the half of the sphere's surface that lies at or above its centre in z.
class SphereEmitter : public VectorEmitter
{
public:
    static constexpr int TYPE = 2;

    explicit SphereEmitter(const Vector3& position = VECTOR3_ZERO, float radius = 0.0f)
        : VectorEmitter(TYPE), position(position), radius(radius)
    {
    }
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "SphereEmitter"; }
    Vector3 Emit() override;

private:
    Vector3 position;
    float radius;
};

// A new emitter of the kind with its defaults; an unknown type is reported and gives a point at the origin.
VectorEmitter* VectorEmitterFactory(int type);

// Keeps one vector emitter and swaps it for another kind when the "Type" setting changes.
class GenericVectorEmitter : public Object
{
public:
    GenericVectorEmitter() : emitter(new PointEmitter) {}

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "GenericVectorEmitter"; }

    Vector3 Emit() { return emitter->Emit(); }
    VectorEmitter* GetEmitter() const { return emitter.get(); }
    // Takes ownership; null is ignored.
    void SetEmitter(VectorEmitter* newEmitter);

private:
    std::unique_ptr<VectorEmitter> emitter;
};
