#pragma once

#include "editor/PositionEditorProxy.h"

#include <memory>

class PatrolPath;
class WireframeSphere;

// The proxy of an element that walks or drives a patrol path: in mode 0 it moves the element with its
// whole path, in mode 1 one point of the path, chosen and edited with keys. The element's own class
// supplies its start pose and its moves.
class PathEditingProxy : public PositionEditorProxy
{
public:
    static constexpr float INDICATOR_RADIUS = 0.5f;
    static constexpr uint32_t LINE_COLOUR = 0xFFFFFFFF;
    static constexpr uint32_t POINT_COLOUR = 0x88880000;

    PathEditingProxy();
    ~PathEditingProxy() override;

    void SetPosition(const Vector3& newPosition) override;
    Vector3* GetPosition() override;
    void SetRotation(const Quaternion& newRotation) override;
    Quaternion* GetRotation() override;
    void Render() override;
    void Update(float dt) override;

    int GetMode() const { return mode; }
    int GetCurrentPoint() const { return currentPoint; }
    WireframeSphere* GetIndicator() const { return indicator.get(); }

protected:
    // Takes the element's path and start pose, in mode 0 at point 0.
    void Bind(PatrolPath* elementPath);
    virtual Vector3 StartPosition() const = 0;
    virtual Quaternion StartRotation() const = 0;
    virtual void MoveElement(const Vector3& newPosition) = 0;
    virtual void TurnElement(const Quaternion& newRotation) = 0;
    // The modes the keys 1, 2, ... choose.
    virtual int ModeCount() const { return 2; }

    PatrolPath* path = nullptr;
    int mode = 0;

private:
    void EditPoint();
    void DrawPath();

    int currentPoint = 0;
    std::unique_ptr<WireframeSphere> indicator;
};
