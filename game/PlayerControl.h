#pragma once

#include "engine/InputListener.h"
#include "engine/MessageListener.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class Frame;
class PlayerWeapon;
struct RaycastResult;

// The player's avatar, one kind per way of moving (on foot, car, parachute, tank). The level creates and
// owns it; the play state drives it every frame; bullets, explosions and enemies reach it through Player.
class PlayerControl : public Object, public InputListener, public MessageListener
{
public:
    // Other code refers to these by their position: keep the order.
    // Listens to the frame's input and claims the mouse.
    virtual bool Activate() = 0;
    virtual bool Deactivate() = 0;
    virtual void Reset() = 0;
    virtual void Render() = 0;
    virtual void Update(float dt) = 0;
    // Replaces the camera frame's transform with the player's view.
    virtual void ApplyCamera(Frame& cameraFrame) = 0;
    virtual void SetPosition(const Vector3& newPosition) { position = newPosition; }
    virtual const Vector3* GetPosition() { return &position; }
    virtual void SetRotation(const Quaternion& newRotation) { rotation = newRotation; }
    virtual const Quaternion* GetRotation() { return &rotation; }
    virtual void SetWeapon(PlayerWeapon* weapon) { currentWeapon = weapon; }
    virtual PlayerWeapon* GetWeapon() { return currentWeapon; }
    // Whether the segment hits the control's own shape; on a hit the result holds the first crossing, the
    // normal (0, 1, 0), no collidable and fraction 0, so that a hit on the player wins over the world's.
    virtual bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) = 0;
    virtual void SerializeState(Serializer* /*serializer*/, const char* /*name*/) {}

protected:
    // The shared activation: input and the mouse.
    bool ActivateInput();
    bool DeactivateInput();
    // The messages of a vehicle's crew: "bullet hit", marked on the HUD 20 units back along the shot, and "damage"
    // taken in full, the level's divisor cancelled.
    static intptr_t OnVehicleMessage(int message, const void* data);
    // The hit test of an upright capped cylinder centred at the point.
    static bool HitTestCylinder(const Vector3& from, const Vector3& to, const Vector3& centre, float height,
                                float radius, RaycastResult* out);

    Vector3 startPosition{10.0f, 25.0f, 0.0f};
    Quaternion startRotation;
    Vector3 position{0.0f, 2.0f, 0.0f};
    Quaternion rotation;
    PlayerWeapon* currentWeapon = nullptr;
};
