/*
 * Runs the player on foot: view, walking, weapons, damage and camera. OnInput turns the look input
 * into angles and fires the active weapon. Update moves the physics controller, takes the eye
 * position back from it, carries weapon switches forward and poses the weapon, and ApplyCamera
 * builds the view from the same position and angles. Messages bring in hits, mines, shakes and
 * power-ups. WW2Parameters holds the weapon stock between controls: Deactivate writes it, the
 * constructor and Reset read it back.
 */
#include "game/CharacterPlayerControl.h"

#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/HavokVector4.h"
#include "engine/InputController.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/GameWW2.h"
#include "game/GunWeapon.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/WalkInput.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/hkCharacterController.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/World.h"
#include "render/Clump.h"
#include "render/DebugDisplay.h"
#include "render/Frame.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "sound/SoundEngine.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float HIT_CYLINDER_HEIGHT = 2.0f;
constexpr float HIT_CYLINDER_RADIUS = 0.3f;
constexpr float VIEW_WINDOW = 0.8f;
constexpr float SNIPER_ZOOM_RANGE = 0.6f;
constexpr float SNIPER_SENSITIVITY = 0.2f;
constexpr float SNIPER_ZOOM_RATE = 2.0f;
constexpr float LOOK_SCALE = 0.01f;
// The control's own rounding of pi for its pitch limit.
constexpr float MAX_PITCH = 80.0f * 3.1415925f / 180.0f;
constexpr float HIT_MARKER_DISTANCE = 2000.0f;
constexpr float MINE_DAMAGE = 999999.0f;
// UpdateSwitch runs the timer down at twice real time, so a switch from 1 takes half a second and
// one from 0.5 a quarter.
constexpr float SWITCH_TIME = 1.0f;
constexpr float QUICK_SWITCH_TIME = 0.5f;
constexpr float SWITCH_DIP = 65.0f * DEG_TO_RAD;
constexpr float RECOIL_KICK = 15.0f * DEG_TO_RAD;
constexpr int FIRST_THROWN = 11; // the grenades and the bazooka carry three clips
constexpr int GRENADE_LAST = 12;

// The weapon of each power-up code, in the alphabetical order of the names.
const int POWER_UP_WEAPONS[CharacterPlayerControl::WEAPON_COUNT] = {13, 9, 11, 4, 2, 0, 3, 10, 5, 6, 1, 7, 12, 8};
const char* const GROUP_KEYS[CharacterPlayerControl::GROUP_COUNT] = {
    "change weapon 1", "change weapon 2", "change weapon 3", "change weapon 4", "change weapon 5"};
constexpr int POWER_UP_AMMO = 19;
constexpr int POWER_UP_SMALL_HEALTH = 17;
constexpr int POWER_UP_LARGE_HEALTH = 18;

const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");
const int POWER_UP = MessageServer::Instance()->GetMessageId("powerup");
const int MINE = MessageServer::Instance()->GetMessageId("mine");
const int PLAYER_SHAKE = MessageServer::Instance()->GetMessageId("player shake");

PlayerWeaponFactory weaponFactory = CreatePlayerWeapon;

// The mine goes off 4 units ahead of the view.
void ExplodeMine(const Vector3& position)
{
    Vector3 at = position + *RenderWare::Instance()->GetCameraOrientation() * Vector3(0.0f, 0.0f, 4.0f);
    ExplosionManager* explosions = ExplosionManager::Instance();
    explosions->Blast(at, 10.0f, 400.0f);
    explosions->AddDamageArea(at, 8.0f, 30.0f, 0.5f);
    explosions->AddEffect(EFFECT_TANK_EXPLOSION, at, 5.0f);
}

bool IsOn(const char* action)
{
    return InputController::Instance()->GetValue(action) != 0.0f;
}

float Value(const char* action)
{
    return InputController::Instance()->GetValue(action);
}

float ReloadProgress(PlayerWeapon* weapon)
{
    GunWeapon* gun = dynamic_cast<GunWeapon*>(weapon);
    return gun ? gun->GetReloadProgress() : 0.0f;
}

float RecoilProgress(PlayerWeapon* weapon)
{
    GunWeapon* gun = dynamic_cast<GunWeapon*>(weapon);
    return gun ? gun->GetRecoilProgress() : 0.0f;
}

float ThrowTimer(PlayerWeapon* weapon)
{
    GunWeapon* gun = dynamic_cast<GunWeapon*>(weapon);
    return gun ? gun->GetThrowTimer() : 0.0f;
}

void PlayAt(const char* effect, const Vector3& position)
{
    SoundEngine::Instance()->Play3D(effect, &position);
}

} // namespace

// One set of values for all controls; Activate clears the two move values, so that a control
// taking over does not go on with the walk of the last one.
float CharacterPlayerControl::moveSideways = 0.0f;
float CharacterPlayerControl::moveForward = 0.0f;
float CharacterPlayerControl::footstepDistance = 0.0f;
int CharacterPlayerControl::footstepCount = 0;

// A null factory brings back CreatePlayerWeapon. Controls that already exist keep their weapons,
// since the factory is used during construction.
void CharacterPlayerControl::SetWeaponFactory(PlayerWeaponFactory factory)
{
    weaponFactory = factory ? factory : CreatePlayerWeapon;
}

// The weapons must exist before the options can fill them, and the control registers for messages
// last, when it has what it needs to answer them.
CharacterPlayerControl::CharacterPlayerControl()
{
    CreateController();
    CreateWeapons();
    currentWeapon = weapons[0];
    TakeWeaponsFromOptions();
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

// The control leaves the message server before its parts go, and each weapon leaves the cast
// before it is deleted, so that neither is left with a dangling pointer.
CharacterPlayerControl::~CharacterPlayerControl()
{
    MessageServer::Instance()->UnregisterListener(this);
    for (PlayerWeapon*& weapon : weapons) {
        Cast::Instance()->Remove(weapon);
        delete weapon;
        weapon = nullptr;
    }
    if (controller) {
        phys::World* world = HavokEngine::Instance()->GetWorld();
        if (world)
            world->RemovePhantom(controller->GetPhantom());
        controller->RemoveReference();
    }
}

void CharacterPlayerControl::CreateController()
{
    CharacterControllerInfo info;
    info.position = {3.0f, 0.0f, 1.0f, 0.0f};
    info.halfExtents = ToHavok(playerSize * 0.5f);
    info.upAxis = 1;
    phys::World* world = HavokEngine::Instance()->GetWorld();
    phys::Vector4 gravity = world ? world->GetGravity() : phys::Vector4{};
    // The character falls under twice the gravity of the world.
    info.gravity = {gravity.x * 2.0f, gravity.y * 2.0f, gravity.z * 2.0f, 0.0f};
    controller = new hkCharacterController(info);
    if (!world)
        return;
    controller->AddToWorld(world);
    // Stored as an Object pointer, the type a reader has to cast back to: the address of the
    // Object base may differ from that of the whole control.
    controller->GetPhantom()->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(this)));
}

void CharacterPlayerControl::CreateWeapons()
{
    // A level with two on-foot controls (the flight's cabin and ground) names the second one's weapons in a
    // group of their own, so that every weapon has its own settings block.
    String group = "Player Weapons";
    // The first weapon's name stands for the whole group: if it is taken, the suffix 2 is tried,
    // then 3, until a group is free.
    for (int number = 2; Cast::Instance()->Find((group + "|" + PLAYER_WEAPON_NAMES[0]).c_str()); number++)
        group = FormatString("Player Weapons %d", number);
    for (int i = 0; i < WEAPON_COUNT; i++) {
        const char* name = PLAYER_WEAPON_NAMES[i];
        String folder = projectPath + "weapons\\" + qualityName + "\\" + name + "\\";
        Clump* model = new Clump;
        model->LoadClump((folder + name + ".dff").c_str(), folder.c_str());
        weapons[i] = weaponFactory(model, i);
        Cast::Instance()->Add(weapons[i], (group + "|" + name).c_str(), false);
    }
}

// A weapon that is not available is emptied, whatever it held before. An available one gets at
// least 2 clips, so a stock of 0 clips comes back as 2, and ammunition of -1 stands for a full
// clip.
void CharacterPlayerControl::TakeWeaponsFromOptions()
{
    const WW2Parameters* options = WW2Parameters::Instance();
    for (int i = 0; i < WEAPON_COUNT; i++) {
        weaponAvailable[i] = options->weaponAvailable[i];
        if (!weaponAvailable[i]) {
            weapons[i]->SetAmmo(0);
            weapons[i]->SetClips(0);
            continue;
        }
        weapons[i]->SetClips(std::max(options->weaponClips[i], 2));
        int ammo = options->weaponAmmunition[i];
        SetWeaponAmmo(i, ammo == -1 ? weapons[i]->GetAmmoPerClip() : ammo);
    }
}

// Keeps the rounds between 0 and a full clip: with a clip of 8, 12 rounds become 8 and -3 become
// 0, both with a warning. A negative clip size counts as 0, since clamp needs a lower bound that
// is not above the upper one.
void CharacterPlayerControl::SetWeaponAmmo(int index, int ammo)
{
    int full = weapons[index]->GetAmmoPerClip();
    if (ammo < 0 || ammo > full) {
        DebugWarning("%s: %d rounds do not fit a clip of %d\n", PLAYER_WEAPON_NAMES[index], ammo, full);
        ammo = std::clamp(ammo, 0, std::max(full, 0));
    }
    weapons[index]->SetAmmo(ammo);
}

void CharacterPlayerControl::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Character Player Control", name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Hint("angle", nullptr);
    serializer->Value("Start angle y", &startAngleY);
    serializer->Value("Position", &position);
    serializer->Value("Rotation", &rotation);
    serializer->Value("Angle X", &angleX);
    serializer->Value("Angle Y", &angleY);
    serializer->Value("Move Speed", &moveSpeed);
    serializer->Value("Run Speed", &runSpeed);
    serializer->Value("Rotation Speed X", &rotationSpeedX);
    serializer->Value("Rotation Speed Y", &rotationSpeedY);
    serializer->Value("Jump Height", &jumpHeight);
    serializer->Value("Player Offset Y", &eyeOffset);
    serializer->Value("Player Size", &playerSize);
    serializer->Value("controller", controller);
    serializer->EndSection();
    // After a read the start pose replaces the position and angles just read, and the controller
    // takes over the new player size.
    if (serializer->IsReading())
        Reset();
}

bool CharacterPlayerControl::Activate()
{
    moveSideways = 0.0f;
    moveForward = 0.0f;
    return ActivateInput();
}

bool CharacterPlayerControl::Deactivate()
{
    DeactivateInput();
    WW2Parameters* options = WW2Parameters::Instance();
    for (int i = 0; i < WEAPON_COUNT; i++) {
        options->weaponAvailable[i] = weaponAvailable[i];
        options->weaponAmmunition[i] = weapons[i]->GetAmmo();
        options->weaponClips[i] = weapons[i]->GetClips();
    }
    return true;
}

void CharacterPlayerControl::Reset()
{
    position = startPosition;
    rotation = startRotation;
    angleY = startAngleY;
    angleX = 0.0f;
    sniperMode = false;
    sniperZoom = 0.0f;
    for (PlayerWeapon* weapon : weapons)
        weapon->Refill();
    // Has to follow Refill: the stock in the options then overrides the refilled clips and rounds.
    TakeWeaponsFromOptions();
    MoveControllerTo(position);
    if (!controller)
        return;
    controller->SetHalfExtents(ToHavok(playerSize * 0.5f));
    phys::ShapePhantom* phantom = controller->GetPhantom();
    // The constructor sets no owner when there is no world yet, so a phantom without one gets it
    // here.
    if (phantom && !phantom->HasProperty(PROPERTY_OWNER))
        phantom->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(this)));
}

void CharacterPlayerControl::Render()
{
    if (isLocked || !weaponAvailable[activeWeapon] || sniperMode)
        return;
    PlayerWeapon* weapon = weapons[activeWeapon];
    // A hand without grenades shows nothing, while an empty bazooka, weapon 13, is still drawn.
    if (activeWeapon >= FIRST_THROWN && activeWeapon <= GRENADE_LAST && weapon->GetAmmo() == 0 &&
        weapon->GetClips() == 0)
        return;
    weapon->Render();
}

bool CharacterPlayerControl::OnInput(float dt)
{
    Look(dt);
    UseWeapon();
    UseScope(dt);
    return true;
}

void CharacterPlayerControl::Look(float dt)
{
    float lookX = Value("look x");
    float lookY = Value("look y");
    // Dividing by dt here and multiplying by it below cancel out, so the turn does not depend on
    // the frame time: an input of 10 turns by 0.1 times the rotation speed. With a dt of 0 the
    // division is skipped and the later product is 0.
    if (dt != 0.0f) {
        lookX = lookX / dt * LOOK_SCALE;
        lookY = lookY / dt * LOOK_SCALE;
    }
    float sensitivity = sniperMode ? SNIPER_SENSITIVITY : 1.0f;
    angleY -= rotationSpeedY * sensitivity * lookX * dt;
    float pitch = rotationSpeedX * sensitivity * lookY * dt;
    angleX += WW2Parameters::Instance()->invertMouse ? -pitch : pitch;
    // Held 10 degrees short of straight up and down, so that the view cannot tip over.
    angleX = std::clamp(angleX, -MAX_PITCH, MAX_PITCH);
}

void CharacterPlayerControl::UseWeapon()
{
    PlayerWeapon* weapon = weapons[activeWeapon];
    int state = weapon->GetState();
    // CHARGING passes too, so that Fire still reaches a weapon that is being charged; a reload
    // starts from READY alone.
    if (weaponIsChanging || (state != PlayerWeapon::READY && state != PlayerWeapon::CHARGING) ||
        !weaponAvailable[activeWeapon] || isLocked || weaponsOff)
        return;
    if (state == PlayerWeapon::READY && IsOn("reload"))
        weapon->StartReload();
    if (IsOn("fire"))
        weapon->Fire(true);
    else if (IsOn("autofire"))
        weapon->Fire(false);
    if (sniperMode)
        weapon->HideMuzzleFlash();
}

void CharacterPlayerControl::UseScope(float dt)
{
    // Any other weapon drops the scope, even while the control is locked.
    if (activeWeapon != SNIPER_WEAPON) {
        sniperMode = false;
        sniperZoom = 0.0f;
        return;
    }
    if (isLocked)
        return;
    if (IsOn("toggle sniper mode")) {
        sniperMode = !sniperMode;
        sniperZoom = 0.0f;
    }
    if (IsOn("sniper zoom in"))
        sniperZoom += SNIPER_ZOOM_RATE * dt;
    if (IsOn("sniper zoom out"))
        sniperZoom -= SNIPER_ZOOM_RATE * dt;
    sniperZoom = std::clamp(sniperZoom, 0.0f, 1.0f);
}

// The order matters. Move settles the position first; a switch begun by SwitchByStep then keeps
// SwitchByGroup from starting another; and UpdateSwitch may change activeWeapon before the pose
// and the weapon's own update, which then work on the new weapon.
void CharacterPlayerControl::Update(float dt)
{
    if (shakeTimer > 0.0f)
        shakeTimer -= dt;
    if (IsOn("cheat ammo"))
        weapons[activeWeapon]->SetClips(1000);
    PlayFootsteps(dt);
    DrawDebugBoxes();
    Move(dt);
    SwitchByStep();
    SwitchByGroup();
    UpdateSwitch(dt);
    PoseWeapon();
    if (GameWW2* game = GameWW2::Current())
        if (HudWW2* hud = game->GetHud())
            hud->sniperMode = sniperMode;
    weapons[activeWeapon]->Update(dt);
    Player::Instance()->currentWeapon = activeWeapon;
}

// One step sounds per pi of ground the keys cover, whatever the feet touch.
void CharacterPlayerControl::PlayFootsteps(float dt)
{
    // Compares whole multiples of pi: going from 3.1 to 3.2 passes the first one and plays a
    // sound. However long the step, one update plays no more than one.
    int before = int(footstepDistance / PI);
    footstepDistance += WalkStep(dt);
    if (int(footstepDistance / PI) == before)
        return;
    PlayAt(footstepCount % 2 == 0 ? "player step 1" : "player step 2", position);
    footstepCount++;
}

void CharacterPlayerControl::DrawDebugBoxes()
{
    DebugDisplay* display = DebugDisplay::Instance();
    if (!display->SetGroup("player"))
        return;
    Vector3 half = playerSize * 0.5f;
    // The position is the eye, so the feet are eyeOffset plus half the body height below it.
    Vector3 feet = position - Vector3(0.0f, eyeOffset + half.y, 0.0f);
    display->DrawBox(feet - Vector3(half.x, 0.0f, half.z), feet + Vector3(half.x, 0.1f, half.z), 0xff00ff00);
    display->DrawBox(position - Vector3(0.1f, 0.1f, 0.1f), position + Vector3(0.1f, 0.1f, 0.1f), 0xffff0000);
}

void CharacterPlayerControl::Move(float dt)
{
    if (isLocked) {
        moveSideways = 0.0f;
        moveForward = 0.0f;
    } else if (controller->IsOnGround()) {
        // The keys count on the ground only. In the air the last values stay, so a jump keeps its
        // walk, though turning the view still bends its path.
        moveForward = InputAxis("move forward", "move backward");
        moveSideways = InputAxis("strafe left", "strafe right");
    }
    if (!HavokEngine::Instance()->GetWorld())
        return;
    if (!isLocked && IsOn("jump") && controller->Jump()) {
        PlayAt("player step 1", position);
        PlayAt("player step 2", position);
    }
    float speed = IsOn("run") ? runSpeed : moveSpeed;
    // A distance for this update, turned by the yaw alone, so that looking up or down does not
    // shorten the step.
    Vector3 step = Quaternion(angleY, VECTOR3_Y).Rotate(Vector3(moveSideways, 0.0f, moveForward) * (speed * dt));
    controller->Step(dt, ToHavok(step));
    // The controller decides where the step ends, so the eye is read back from it rather than
    // added up here.
    position = ControllerEyePosition();
}

void CharacterPlayerControl::SwitchByStep()
{
    if (weaponIsChanging || weapons[activeWeapon]->GetState() != PlayerWeapon::READY || sniperMode)
        return;
    int direction = 0;
    if (IsOn("next weapon"))
        direction = 1;
    if (IsOn("prev weapon"))
        direction = -1;
    if (direction == 0)
        return;
    int index = activeWeapon;
    for (int tries = 0; tries < WEAPON_COUNT; tries++) {
        // Adding the count keeps the remainder from going negative: one back from 0 gives (0 - 1 +
        // 14) % 14 = 13. A full round ends at the active weapon itself, which means that there is
        // no other to take.
        index = (index + direction + WEAPON_COUNT) % WEAPON_COUNT;
        if (weaponAvailable[index])
            break;
    }
    if (index != activeWeapon && weaponAvailable[index])
        StartSwitch(index, SWITCH_TIME);
    else
        nextActiveWeapon = -1;
}

void CharacterPlayerControl::SwitchByGroup()
{
    if (weaponIsChanging || weapons[activeWeapon]->GetState() != PlayerWeapon::READY)
        return;
    // If several group keys are down, the last group that yields a weapon wins.
    int target = -1;
    for (int group = 0; group < GROUP_COUNT; group++) {
        if (!IsOn(GROUP_KEYS[group]))
            continue;
        int start = weaponGroupStart[group];
        int size = weaponGroupSize[group];
        int& cursor = weaponGroupCursor[group];
        bool inGroup = activeWeapon >= start && activeWeapon < start + size;
        // From outside the group, the key brings back the weapon its cursor last stood on. Inside
        // it, or if that weapon is not available, the cursor moves on: with a size of 3 and the
        // cursor at 2, the next try is 0, and the old place comes last.
        if (!inGroup && weaponAvailable[start + cursor]) {
            target = start + cursor;
            continue;
        }
        for (int tries = 0; tries < size; tries++) {
            cursor = (cursor + 1) % size;
            if (weaponAvailable[start + cursor]) {
                target = start + cursor;
                break;
            }
        }
    }
    if (target >= 0 && target != activeWeapon)
        StartSwitch(target, SWITCH_TIME);
}

// A power-up can get here while a switch is running; the new target and timer then replace the old
// ones.
void CharacterPlayerControl::StartSwitch(int target, float timer)
{
    nextActiveWeapon = target;
    weaponIsChanging = true;
    weaponChangingTimer = timer;
}

// The weapon dips out of view; the new one comes up once the timer passes half time.
void CharacterPlayerControl::UpdateSwitch(float dt)
{
    if (!weaponIsChanging)
        return;
    weaponChangingTimer -= 2.0f * dt;
    // Setting nextActiveWeapon back to -1 makes the swap happen once in a switch. A timer that
    // starts at 0.5 swaps as soon as time passes.
    if (weaponChangingTimer < 0.5f && nextActiveWeapon != -1) {
        activeWeapon = nextActiveWeapon;
        nextActiveWeapon = -1;
        SetWeapon(weapons[activeWeapon]);
    }
    if (weaponChangingTimer < 0.0f) {
        weaponIsChanging = false;
        weaponChangingTimer = 0.0f;
    }
}

void CharacterPlayerControl::PoseWeapon()
{
    PlayerWeapon* weapon = weapons[activeWeapon];
    int state = weapon->GetState();
    Vector3 offset;
    Quaternion turn;
    // Takes an angle from 0 to pi: both ends are the rest pose, and pi / 2 is the full dip of 65
    // degrees, 0.3 down and 0.5 back. A full switch runs from pi to 0, so the swap falls at the
    // lowest point.
    auto dip = [&](float a) {
        float sink = 1.0f - std::fabs(std::cos(a));
        turn = Quaternion(std::sin(a) * SWITCH_DIP, VECTOR3_X);
        offset = Vector3(0.0f, -0.3f * sink, -0.5f * sink);
    };
    if (weaponIsChanging) {
        dip(PI * weaponChangingTimer);
    } else if (state == PlayerWeapon::RELOADING) {
        dip(PI * ReloadProgress(weapon));
    } else if (state == PlayerWeapon::FIRING) {
        // The fifth power holds the kick back: at a progress of 0.5 the angle is about 1.5
        // degrees, and the peak of 15 comes near 0.87.
        turn = Quaternion(-std::sin(PI * std::pow(RecoilProgress(weapon), 5.0f)) * RECOIL_KICK, VECTOR3_X);
    } else if (state == PlayerWeapon::THROWING) {
        // A timer of 1 gives the rest pose and 0 the full swing, tilted the opposite way from the
        // dip and raised by 0.3.
        float a = (1.0f - ThrowTimer(weapon)) * PI / 2.0f;
        float sink = 1.0f - std::fabs(std::cos(a));
        turn = Quaternion(-std::sin(a) * SWITCH_DIP, VECTOR3_X);
        offset = Vector3(-0.3f * sink, 0.3f * sink, -0.5f * sink);
    }
    weapon->SetPosition(offset);
    weapon->SetRotation(turn);
}

void CharacterPlayerControl::ApplyCamera(Frame& cameraFrame)
{
    // Pitch, then yaw, then the move: Postcat applies each one after what is already there, so the
    // pitch stays about the camera's own x axis and the eye ends at the position.
    cameraFrame.SetAxisRotation(VECTOR3_X, angleX);
    cameraFrame.Rotate(VECTOR3_Y, angleY, gfx::Combine::Postcat);
    cameraFrame.Translate(position, gfx::Combine::Postcat);
    // The shake fades with its timer: a strength of 1 starts at a factor of 0.3 * 0.5 = 0.15 and
    // falls to 0. It goes into the frame alone, so the player does not move.
    if (shakeTimer > 0.0f) {
        Vector3 shake{RandomSigned(), RandomSigned(), RandomSigned()}; // braces: drawn in order
        cameraFrame.Translate(shake * (shakeStrength * shakeTimer), gfx::Combine::Postcat);
    }
    float window = sniperMode ? VIEW_WINDOW - sniperZoom * SNIPER_ZOOM_RANGE : VIEW_WINDOW;
    if (PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera())
        camera->SetViewWindow(window, window);
}

void CharacterPlayerControl::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    MoveControllerTo(newPosition);
}

// The cylinder has a fixed size, so a change to playerSize does not alter what bullets can hit.
bool CharacterPlayerControl::HitTest(const Vector3& from, const Vector3& to, RaycastResult* out)
{
    return HitTestCylinder(from, to, position, HIT_CYLINDER_HEIGHT, HIT_CYLINDER_RADIUS, out);
}

void CharacterPlayerControl::SerializeState(Serializer* serializer, const char* name)
{
    bool reading = serializer->IsReading();
    // Has to come before the values are read, since it would overwrite the loaded position, angles
    // and stock.
    if (reading)
        Reset();
    // Kept as fallbacks, because an index from the file that lies outside the weapon table must
    // not be used on it.
    int previousActive = activeWeapon;
    int previousNext = nextActiveWeapon;
    serializer->BeginSection("CharacterPlayerControl", name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("angleX", &angleX);
    serializer->Value("angleY", &angleY);
    serializer->Value("weaponIsChanging", &weaponIsChanging);
    serializer->Value("activeWeapon", &activeWeapon);
    serializer->Value("nextActiveWeapon", &nextActiveWeapon);
    serializer->Value("weaponChangingTimer", &weaponChangingTimer);
    for (int i = 0; i < WEAPON_COUNT; i++) {
        // The same calls serve both directions: the locals carry the current counts out and, on
        // reading, bring the new ones back through checks that keep them in range.
        int ammo = weapons[i]->GetAmmo();
        int clips = weapons[i]->GetClips();
        serializer->Value(FormatString("weapon %d available", i + 1).c_str(), &weaponAvailable[i]);
        serializer->Value(FormatString("weapon %d ammo", i + 1).c_str(), &ammo);
        if (reading)
            SetWeaponAmmo(i, ammo);
        serializer->Value(FormatString("weapon %d clips", i + 1).c_str(), &clips);
        if (reading)
            weapons[i]->SetClips(std::max(clips, 0));
    }
    serializer->Value("sniperMode", &sniperMode);
    serializer->Value("sniperZoom", &sniperZoom);
    serializer->Value("isLocked", &isLocked);
    serializer->Value("hitpoints", &Player::Instance()->health);
    serializer->EndSection();
    if (!reading)
        return;
    if (activeWeapon < 0 || activeWeapon >= WEAPON_COUNT) {
        DebugWarning("savegame: active weapon %d is no weapon, %d kept\n", activeWeapon, previousActive);
        activeWeapon = previousActive;
    }
    // Here -1 is valid: it means that no weapon is waiting to come up.
    if (nextActiveWeapon < -1 || nextActiveWeapon >= WEAPON_COUNT) {
        DebugWarning("savegame: next weapon %d is no weapon, %d kept\n", nextActiveWeapon, previousNext);
        nextActiveWeapon = previousNext;
    }
    // The saved position is the eye: the controller goes that far below it, so that a loaded game stands where
    // it was saved instead of rising by the eye offset and dropping back.
    MoveControllerTo(position - Vector3(0.0f, eyeOffset, 0.0f));
    // Overrides the lock just read, so a loaded game starts with the player free to move and
    // shoot.
    isLocked = false;
    weaponsOff = false;
    SetWeapon(weapons[activeWeapon]);
}

intptr_t CharacterPlayerControl::OnMessage(int message, const void* data)
{
    // The pointer itself carries the code, and code 0 is a valid power-up, so this has to come
    // before the null test below. The mine needs no data either.
    if (message == POWER_UP)
        return TakePowerUp(int(reinterpret_cast<intptr_t>(data)));
    if (message == MINE) {
        ExplodeMine(position);
        Player::Instance()->TakeDamage(MINE_DAMAGE);
        return 0;
    }
    if (!data)
        return 0;
    if (message == BULLET_HIT) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        GameWW2* game = GameWW2::Current();
        // The marker gets a point 2000 units back along the shot, so it tells where the bullet
        // came from, not where it struck.
        if (game && game->GetHud())
            game->GetHud()->AddHitMarker(hit->point - hit->direction * HIT_MARKER_DISTANCE);
        Player::Instance()->TakeDamage(hit->damage);
    } else if (message == DAMAGE) {
        Player::Instance()->TakeDamage(*static_cast<const float*>(data));
    } else if (message == PLAYER_SHAKE) {
        Shake(*static_cast<const float*>(data));
    }
    return 0;
}

// Codes 0 to 13 are weapons, 17 and 18 health, and 19 to 32 ammunition in the same order as the
// weapons, so code 0 gives weapon 13 and code 19 its ammunition. The result is 1 if something was
// taken, 0 if not, and 2 for ammunition of a weapon the player lacks.
intptr_t CharacterPlayerControl::TakePowerUp(int code)
{
    if (code >= 0 && code < WEAPON_COUNT)
        return AddWeapon(POWER_UP_WEAPONS[code]);
    if (code == POWER_UP_SMALL_HEALTH)
        return Player::Instance()->AddHealth(25.0f) ? 1 : 0;
    if (code == POWER_UP_LARGE_HEALTH)
        return Player::Instance()->AddHealth(50.0f) ? 1 : 0;
    if (code >= POWER_UP_AMMO && code < POWER_UP_AMMO + WEAPON_COUNT)
        return AddAmmo(POWER_UP_WEAPONS[code - POWER_UP_AMMO]);
    return 0;
}

void CharacterPlayerControl::Shake(float strength)
{
    // A new shake replaces the one that is running, while a strength of 0 leaves it alone.
    // Negative strengths all give the same short kick, whatever their size.
    if (strength > 0.0f) {
        shakeTimer = 0.5f;
        shakeStrength = 0.3f * strength;
    } else if (strength < 0.0f) {
        shakeTimer = 0.3f;
        shakeStrength = 0.3f;
    }
}

int CharacterPlayerControl::AddWeapon(int index)
{
    if (weaponAvailable[index])
        return AddAmmo(index);
    weaponAvailable[index] = true;
    weapons[index]->SetClips(index >= FIRST_THROWN ? 3 : 1);
    weapons[index]->SetAmmo(weapons[index]->GetAmmoPerClip());
    // Without a usable weapon in hand there is nothing to lower, so the switch starts at half
    // time.
    StartSwitch(index, weaponAvailable[activeWeapon] ? SWITCH_TIME : QUICK_SWITCH_TIME);
    return 1;
}

int CharacterPlayerControl::AddAmmo(int index)
{
    if (!weaponAvailable[index])
        return 2;
    PlayerWeapon* weapon = weapons[index];
    int before = weapon->GetClips();
    weapon->SetClips(before + (index >= FIRST_THROWN ? 2 : 1));
    // The count is read back rather than assumed: if SetClips left it as it was, the pickup is
    // reported as not taken.
    return weapon->GetClips() != before ? 1 : 0;
}

bool CharacterPlayerControl::IsWeaponAvailable(int index) const
{
    return index >= 0 && index < WEAPON_COUNT && weaponAvailable[index];
}

PlayerWeapon* CharacterPlayerControl::GetWeaponAt(int index) const
{
    return index >= 0 && index < WEAPON_COUNT ? weapons[index] : nullptr;
}

void CharacterPlayerControl::MoveControllerTo(const Vector3& point)
{
    if (controller)
        controller->SetPosition(ToHavok(point));
}

// The controller stands eyeOffset below the eye; SerializeState takes the same offset off when it
// puts the controller back.
Vector3 CharacterPlayerControl::ControllerEyePosition() const
{
    return FromHavok(controller->GetPosition()) + Vector3(0.0f, eyeOffset, 0.0f);
}
