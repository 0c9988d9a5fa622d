#pragma once

#include "editor/PositionEditorProxy.h"

class Spline;

// The proxy of a spline: it keeps the spline it is attached to and shows no pose of its own.
class SplineProxyObject : public PositionEditorProxy
{
public:
    bool Accepts(Object* object) override;
    // Keeps the object's spline, none for an object that is no spline; always false.
    bool Attach(Object* object) override;
    Spline* GetSpline() const { return spline; }
    void SetPosition(const Vector3&) override {}
    Vector3* GetPosition() override;
    void SetRotation(const Quaternion&) override {}
    Quaternion* GetRotation() override;
    void Render() override {}
    void Update(float) override {}

private:
    Spline* spline = nullptr;
};
