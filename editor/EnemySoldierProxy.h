#pragma once

#include "editor/PathEditingProxy.h"

class EnemySoldier;

// The proxy of an enemy soldier: its path modes, and mode 2 (key 3), which shows the disc the soldier
// shoots within.
class EnemySoldierProxy : public PathEditingProxy
{
public:
    static constexpr uint32_t AREA_COLOUR = 0x88FF0000;

    bool Accepts(Object* object) override;
    bool Attach(Object* object) override;
    void Render() override;

protected:
    Vector3 StartPosition() const override;
    Quaternion StartRotation() const override;
    void MoveElement(const Vector3& newPosition) override;
    void TurnElement(const Quaternion& newRotation) override;
    int ModeCount() const override { return 3; }

private:
    EnemySoldier* soldier = nullptr;
};
