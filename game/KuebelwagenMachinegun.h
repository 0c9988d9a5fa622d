#pragma once

#include "game/MountedMachinegun.h"

// The car's mounted machine gun: it turns within its limits towards the mouse cursor and fires along the camera
// ray through the cursor. Its pose is the car's, set by the car's control.
class KuebelwagenMachinegun : public MountedMachinegun
{
public:
    // The gun model stays its owner's.
    explicit KuebelwagenMachinegun(RenderObject* gunModel);

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "KuebelwagenMachinegun"; }
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;

    // The gun's pivot from the car and the muzzle from the gun.
    void SetOffsets(const Vector3& gunPivot, const Vector3& muzzle);

    // The cursor as a fraction of the view minus 0.5 (0 at the centre), and in pixels; written every frame.
    float cursorOffsetX = 0.0f;
    float cursorOffsetY = 0.0f;
    float cursorPixelX = 0.0f;
    float cursorPixelY = 0.0f;

private:
    void Aim(float dt) override;
    void Shoot() override;

    RenderObject* gunModel;
    Vector3 gunOffset;
    Vector3 muzzleOffset;
    float rotationLimitX;
    float rotationLimitY;
};
