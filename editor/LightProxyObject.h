#pragma once

#include "editor/PositionEditorProxy.h"

#include <memory>

class Light;
class WireframeCylinder;

// The proxy of a light other than the ambient one: a directional light shows as a cylinder that follows
// it; moves go to the indicator and then to the light. Lights without an indicator take the moves alone.
class LightProxyObject : public PositionEditorProxy
{
public:
    static constexpr float CYLINDER_RADIUS = 7.0f;
    static constexpr float CYLINDER_LENGTH = 20.0f;

    LightProxyObject();
    ~LightProxyObject() override;

    bool Accepts(Object* object) override;
    // True when an indicator was made.
    bool Attach(Object* object) override;
    void SetPosition(const Vector3& newPosition) override;
    Vector3* GetPosition() override;
    void SetRotation(const Quaternion& newRotation) override;
    Quaternion* GetRotation() override;
    void Render() override;
    void Update(float dt) override;

    WireframeCylinder* GetCylinder() const { return cylinder.get(); }

private:
    RenderObject* current = nullptr;
    std::unique_ptr<WireframeCylinder> cylinder;
    Light* light = nullptr;
};
