#pragma once

#include "engine/WW2Parameters.h"
#include "game/PlayerControl.h"
#include "game/PlayerWeaponFactory.h"

class hkCharacterController;

// The player on foot: a physics character walked through the level, the first-person camera at eye height
// and the fourteen weapons the player carries from level to level, switched with a short lowering, one of
// them with a zoomable scope.
class CharacterPlayerControl : public PlayerControl
{
public:
    static constexpr int WEAPON_COUNT = PLAYER_WEAPON_COUNT;
    static constexpr int GROUP_COUNT = 5;
    static constexpr int SNIPER_WEAPON = 4;

    // The weapons are made by the factory (the real classes unless a test has set another).
    CharacterPlayerControl();
    ~CharacterPlayerControl() override;
    CharacterPlayerControl(const CharacterPlayerControl&) = delete;
    CharacterPlayerControl& operator=(const CharacterPlayerControl&) = delete;

    // "Character Player Control"; a read ends with Reset.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "CharacterPlayerControl"; }
    bool Activate() override;
    // Also hands the weapons, their rounds and clips to the options for the next level.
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
    // Looking, firing, reloading and the scope.
    bool OnInput(float dt) override;
    intptr_t OnMessage(int message, const void* data) override;

    // A weapon picked up: 1 taken (and switched to), 0 nothing to take, 2 ammunition for a weapon not carried.
    int AddWeapon(int index);
    int AddAmmo(int index);

    float GetHeading() const { return angleY; }
    float GetAngleX() const { return angleX; }
    // A level hands the view over from another control.
    void SetAngles(float x, float y)
    {
        angleX = x;
        angleY = y;
    }
    float GetPitch() const { return angleX; }
    // Cutscenes lock the player: no movement, firing or weapon drawn.
    void SetLocked(bool locked) { isLocked = locked; }
    bool IsWeaponAvailable(int index) const;
    int GetActiveWeapon() const { return activeWeapon; }
    int GetNextActiveWeapon() const { return nextActiveWeapon; }
    bool IsWeaponChanging() const { return weaponIsChanging; }
    float GetWeaponChangingTimer() const { return weaponChangingTimer; }
    PlayerWeapon* GetWeaponAt(int index) const;
    bool IsSniperMode() const { return sniperMode; }
    float GetSniperZoom() const { return sniperZoom; }
    static float GetFootstepDistance() { return footstepDistance; }
    float GetShakeTimer() const { return shakeTimer; }
    float GetShakeStrength() const { return shakeStrength; }
    // A level's own shake of the view, as flak near the aircraft gives.
    void SetShake(float timer, float strength)
    {
        shakeTimer = timer;
        shakeStrength = strength;
    }
    hkCharacterController* GetController() const { return controller; }

    // The weapon maker of the controls built from now on.
    static void SetWeaponFactory(PlayerWeaponFactory factory);

    // Set by a level on a control that must not fight: no firing and no reloading.
    bool weaponsOff = false;

private:
    void CreateController();
    void CreateWeapons();
    void TakeWeaponsFromOptions();
    void MoveControllerTo(const Vector3& point);
    Vector3 ControllerEyePosition() const;
    void Look(float dt);
    void UseWeapon();
    void UseScope(float dt);
    void PlayFootsteps(float dt);
    void DrawDebugBoxes();
    void Move(float dt);
    void SwitchByStep();
    void SwitchByGroup();
    void StartSwitch(int target, float timer);
    void UpdateSwitch(float dt);
    void PoseWeapon();
    intptr_t TakePowerUp(int code);
    void Shake(float strength);
    // The rounds listed in a savegame or the options, inside 0 to a full clip.
    void SetWeaponAmmo(int index, int ammo);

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
    PlayerWeapon* weapons[WEAPON_COUNT] = {};
    int weaponGroupCursor[GROUP_COUNT] = {};
    int weaponGroupStart[GROUP_COUNT] = {0, 3, 6, 9, 11};
    int weaponGroupSize[GROUP_COUNT] = {3, 3, 3, 2, 3};
    float shakeTimer = 0.0f;
    float shakeStrength = 0.0f;
    // One set for the program, kept from control to control. Sideways and forward, each -1, 0 or 1: what
    // the keys said the last time the feet were on the ground.
    static float moveSideways;
    static float moveForward;
    static float footstepDistance;
    static int footstepCount;
};
