#pragma once

#include "engine/WW2Parameters.h"
#include "game/PlayerControl.h"

class hkCharacterController;

// The player on foot: a physics character walked through the level, the first-person camera at eye height
// and the fourteen weapons the player carries from level to level.
class CharacterPlayerControl : public PlayerControl
{
public:
    static constexpr int WEAPON_COUNT = PLAYER_WEAPON_COUNT;

    CharacterPlayerControl();
    ~CharacterPlayerControl() override;
    CharacterPlayerControl(const CharacterPlayerControl&) = delete;
    CharacterPlayerControl& operator=(const CharacterPlayerControl&) = delete;

    // "Character Player Control"; a read ends with Reset.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "CharacterPlayerControl"; }
    bool Activate() override;
    bool Deactivate() override;
    // Back to the start pose with the weapons the options carry.
    void Reset() override;
    void Render() override;
    void Update(float dt) override;
    void ApplyCamera(Frame& cameraFrame) override;
    // Moves the character there too.
    void SetPosition(const Vector3& newPosition) override;
    // An upright cylinder 2.0 high, radius 0.3, centred at the eye point.
    bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) override;
    // "CharacterPlayerControl"; a read starts with Reset and puts the character where the state says.
    void SerializeState(Serializer* serializer, const char* name) override;
    bool OnInput(float dt) override;
    intptr_t OnMessage(int message, const void* data) override;

    float GetHeading() const { return angleY; }
    bool IsLocked() const { return isLocked; }
    // Cutscenes lock the player: no movement, firing or weapon drawn.
    void SetLocked(bool locked) { isLocked = locked; }
    bool IsWeaponAvailable(int index) const;
    int GetActiveWeapon() const { return activeWeapon; }
    hkCharacterController* GetController() const { return controller; }

    // Set by a level on a control that must not fight: no firing and no reloading.
    bool weaponsOff = false;

private:
    void CreateController();
    void TakeWeaponsFromOptions();
    void MoveControllerTo(const Vector3& point);
    Vector3 ControllerEyePosition() const;

    hkCharacterController* controller = nullptr;
    float startAngleY = 0.0f;
    float moveSpeed = 8.0f;
    float runSpeed = 16.0f;
    float rotationSpeedX = 0.5f;
    float rotationSpeedY = 0.5f;
    float jumpHeight = 1.0f;
    float eyeOffset = 0.8f;
    Vector3 playerSize{0.5f, 1.6f, 0.5f};
    float angleX = 0.0f;
    float angleY = 0.0f;
    bool weaponIsChanging = false;
    int activeWeapon = 0;
    int nextActiveWeapon = -1;
    float weaponChangingTimer = 0.0f;
    bool weaponAvailable[WEAPON_COUNT] = {};
    bool sniperMode = false;
    float sniperZoom = 0.0f;
    bool isLocked = false;
    float shakeTimer = 0.0f;
    float shakeStrength = 0.0f;
};
