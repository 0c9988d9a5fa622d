#pragma once

#include "editor/PositionEditorProxy.h"

class Spline;

// The proxy of a spline: it keeps the spline and shows no pose of its own. A spline is not a settings
// object here, so no object is accepted.
class SplineProxyObject : public PositionEditorProxy
{
public:
    bool Accepts(Object* object) override;
    bool Attach(Object* object) override;
    void SetPosition(const Vector3&) override {}
    Vector3* GetPosition() override;
    void SetRotation(const Quaternion&) override {}
    Quaternion* GetRotation() override;
    void Render() override {}
    void Update(float) override {}
};
