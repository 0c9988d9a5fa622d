/*
 * Drives the on-foot player control frame by frame with held input values and checks weapons,
 * walking, looking, the scope, damage and savegames. Build writes the carried weapons into the
 * shared options, creates a control from them and registers it with the Player singleton. Its
 * weapons come from a factory that makes fakes, so that a test can set their state and timers
 * directly. Frame runs input and update alone, while Frames also steps the physics, which anything
 * that walks, falls or jumps needs. The options, the player's health and the weapon factory
 * outlive a test and are put back in TearDown.
 */
#include "game/CharacterPlayerControl.h"
#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "game/ExplosionManager.h"
#include "game/GunWeapon.h"
#include "game/Player.h"
#include "game/ProjectileInfo.h"
#include "physics/RigidBodyFactory.h"
#include "physics/hkCharacterController.h"
#include "render/Clump.h"
#include "tests/game/OnFootTest.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>

namespace
{

constexpr float DT = 1.0f / 60.0f;
// Compared with EXPECT_EQ below, so it has to round to the very float at which the control stops
// the pitch.
constexpr float MAX_PITCH = 80.0f * 3.1415925f / 180.0f;

// A gun whose state and timers the test sets; 10 rounds a clip, at most 20 clips.
class FakeWeapon : public GunWeapon
{
public:
    FakeWeapon(Clump* model, int index) : GunWeapon(model, index) {}

    // A negative fakeState hands the question to the real gun; the timers below are the test's own
    // in either case.
    int GetState() override { return fakeState >= 0 ? fakeState : GunWeapon::GetState(); }
    float GetReloadProgress() override { return reloadProgress; }
    float GetRecoilProgress() override { return recoilProgress; }
    float GetThrowTimer() override { return throwProgress; }
    bool Fire(bool pressed) override
    {
        // Notes whether the trigger was newly pressed (true) or held (false). No round is used, so
        // ammunition stays as the test set it.
        fires.push_back(pressed);
        return true;
    }
    bool StartReload() override
    {
        reloads++;
        return true;
    }

    int fakeState = -1;
    float reloadProgress = 0.0f;
    float recoilProgress = 0.0f;
    float throwProgress = 0.0f;
    std::vector<bool> fires;
    int reloads = 0;
};

PlayerWeapon* MakeFakeWeapon(Clump* model, int index)
{
    // Every weapon of the control is made here, which the cast in Weapon relies on.
    return new FakeWeapon(model, index);
}

class CharacterPlayerControlTest : public OnFootTest
{
protected:
    void SetUp() override
    {
        OnFootTest::SetUp();
        projectPath = "";
        qualityName = "High";
        // Saves the whole options, though TearDown restores just the weapon arrays and the mouse
        // inversion; a test that changes another option must add it there.
        savedOptions = *WW2Parameters::Instance();
        savedHealth = Player::Instance()->health;
        // Has to be set before Build, because the control creates its weapons through it.
        CharacterPlayerControl::SetWeaponFactory(MakeFakeWeapon);
        // The floor's top at y = 0 and a step 0.3 high from z = 20 on.
        Add(RigidBodyFactory::CreateBox({0.0f, -1.0f, 0.0f}, {200.0f, 2.0f, 200.0f}, 0.0f));
        Add(RigidBodyFactory::CreateBox({0.0f, 0.15f, 40.0f}, {200.0f, 0.3f, 40.0f}, 0.0f));
    }

    void TearDown() override
    {
        // Player must drop its pointer before the control is destroyed.
        Player::Instance()->SetControl(nullptr);
        control.reset();
        // The factory is static and would otherwise hand fakes to controls of later tests.
        CharacterPlayerControl::SetWeaponFactory(nullptr);
        // A mine leaves its blast's damage area and explosion in the manager.
        ExplosionManager::Instance()->Exit();
        WW2Parameters* options = WW2Parameters::Instance();
        std::copy(std::begin(savedOptions.weaponAvailable), std::end(savedOptions.weaponAvailable),
                  options->weaponAvailable);
        std::copy(std::begin(savedOptions.weaponAmmunition), std::end(savedOptions.weaponAmmunition),
                  options->weaponAmmunition);
        std::copy(std::begin(savedOptions.weaponClips), std::end(savedOptions.weaponClips), options->weaponClips);
        options->invertMouse = savedOptions.invertMouse;
        Player::Instance()->health = savedHealth;
        OnFootTest::TearDown();
    }

    // The options carry exactly these weapons; the control is built on them, standing at the point.
    CharacterPlayerControl& Build(std::initializer_list<int> carried, const Vector3& start = {0.0f, 1.6f, 0.0f})
    {
        WW2Parameters* options = WW2Parameters::Instance();
        for (int i = 0; i < PLAYER_WEAPON_COUNT; i++) {
            options->weaponAvailable[i] = false;
            // With -1 a carried weapon starts with a full clip of 10, and its 0 clips are raised
            // to 2, as the test of Reset shows.
            options->weaponAmmunition[i] = -1;
            options->weaponClips[i] = 0;
        }
        for (int i : carried)
            options->weaponAvailable[i] = true;
        // The assignment below destroys the control of an earlier Build, so Player lets go of it
        // first.
        Player::Instance()->SetControl(nullptr);
        control = std::make_unique<CharacterPlayerControl>();
        Player::Instance()->SetControl(control.get());
        control->SetPosition(start);
        return *control;
    }

    // The cast is valid as long as MakeFakeWeapon was the factory when the control was built.
    FakeWeapon& Weapon(int index) { return *static_cast<FakeWeapon*>(control->GetWeaponAt(index)); }

    // One frame as the play state runs it: input, then the update.
    void Frame(float dt = DT)
    {
        control->OnInput(dt);
        control->Update(dt);
    }

    void Frames(float seconds, float dt = DT)
    {
        // Adding one half rounds to the nearest count: 1 s at 1/60 gives 60 frames even if the
        // division comes out slightly below.
        for (int i = 0; i < int(seconds / dt + 0.5f); i++) {
            // The world moves first, so the control reads this frame's physics.
            HavokEngine::Instance()->Step(dt);
            Frame(dt);
        }
    }

    // The keys down for one frame, then up, then frames until the switch has ended.
    int Press(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            input.Set(key);
        Frame();
        // Clears everything held, including values a test set before the call.
        input.Clear();
        // Two seconds at most, so a switch that never ends fails the test instead of hanging it.
        // Returns at once if the keys started none.
        for (int i = 0; i < 120 && control->IsWeaponChanging(); i++)
            Frame();
        return control->GetActiveWeapon();
    }

    std::unique_ptr<CharacterPlayerControl> control;
    WW2Parameters savedOptions;
    float savedHealth = 100.0f;
};

TEST_F(CharacterPlayerControlTest, WeaponKeysSwitchToTheWeaponsCarried)
{
    struct Case {
        std::initializer_list<int> carried;
        std::vector<std::vector<const char*>> presses;
        std::vector<int> active; // after each press
    };
    // Next and previous wrap round and skip weapons not carried: with 3 and 13, previous goes from
    // 3 to 13. A number key steps through its own group, as key 1 does over 0, 1 and 2, and does
    // nothing if none of the group is carried. With keys 3 and 4 down together, key 4 wins.
    const Case cases[] = {
        {{0, 6}, {{"next weapon"}}, {6}},
        {{0, 6}, {{"prev weapon"}}, {6}},
        {{0}, {{"next weapon"}, {"change weapon 1"}}, {0, 0}},
        {{3, 13}, {{"next weapon"}, {"prev weapon"}, {"prev weapon"}}, {3, 13, 3}},
        {{0, 1, 2, 5}, {{"change weapon 2"}, {"change weapon 1"}, {"change weapon 1"}}, {5, 0, 1}},
        {{0, 2, 6, 7}, {{"change weapon 1"}}, {2}},
        {{0, 6, 7}, {{"change weapon 3"}, {"change weapon 3"}, {"change weapon 3"}}, {6, 7, 6}},
        {{0, 6, 7, 9}, {{"change weapon 4", "change weapon 3"}}, {9}},
        {{0, 6}, {{"next weapon", "prev weapon"}, {"change weapon 5"}}, {6, 6}},
    };
    for (const Case& c : cases) {
        // A fresh control for each row, while the presses within a row build on each other.
        Build(c.carried);
        for (size_t i = 0; i < c.presses.size(); i++) {
            int active = 0;
            // Press takes an initializer list, which can't be made from a vector at run time, so
            // the sizes are spelled out. A row must name one or two keys per press.
            switch (c.presses[i].size()) {
            case 1:
                active = Press({c.presses[i][0]});
                break;
            default:
                active = Press({c.presses[i][0], c.presses[i][1]});
                break;
            }
            EXPECT_EQ(active, c.active[i]) << "case with " << c.carried.size() << " weapons, press " << i;
            // -1 means that no switch is pending.
            EXPECT_EQ(control->GetNextActiveWeapon(), -1);
            EXPECT_EQ(control->GetWeapon(), control->GetWeaponAt(active));
        }
    }
}

TEST_F(CharacterPlayerControlTest, ASwitchTakesTheNewWeaponPastHalfTimeAndEndsAfterOneSecond)
{
    Build({0, 6});
    input.Set("next weapon");
    Frame(0.1f);
    input.Clear();
    EXPECT_TRUE(control->IsWeaponChanging());
    EXPECT_EQ(control->GetNextActiveWeapon(), 6);
    // The timer runs from 1 down to 0 at two per second, so a frame of 0.1 s takes 0.2 off.
    EXPECT_NEAR(control->GetWeaponChangingTimer(), 0.8f, 1e-5f);
    Frame(0.1f);
    // At 0.6 the old weapon is still in hand; the change comes once the timer is past 0.5.
    EXPECT_EQ(control->GetActiveWeapon(), 0);
    // Half way the weapon is down: turned 65 degrees and sunk.
    EXPECT_NEAR(Weapon(0).GetPosition()->y, -0.3f * (1.0f - std::fabs(std::cos(PI * 0.6f))), 1e-5f);
    // Takes the timer from 0.6 to 0.4, across the point where the weapons are exchanged.
    Frame(0.1f);
    EXPECT_EQ(control->GetActiveWeapon(), 6);
    Frame(0.1f);
    Frame(0.1f);
    // The fifth frame still counts as changing; the sixth ends it and leaves the timer at exactly
    // 0.
    EXPECT_TRUE(control->IsWeaponChanging());
    Frame(0.1f);
    EXPECT_FALSE(control->IsWeaponChanging());
    EXPECT_FLOAT_EQ(control->GetWeaponChangingTimer(), 0.0f);
    // Nothing switches while the weapon is busy.
    Weapon(6).fakeState = PlayerWeapon::RELOADING;
    EXPECT_EQ(Press({"next weapon"}), 6);
}

TEST_F(CharacterPlayerControlTest, PowerUpsAddWeaponsAmmunitionAndHealth)
{
    Build({0});
    auto take = [this](int code) {
        // The code travels in the pointer value itself and not behind it, so the receiver must not
        // dereference it. The answer is 1 for taken, 2 for ammunition of a weapon not carried and
        // 0 for nothing taken.
        return MessageServer::Instance()->SendTo(control.get(), MessageServer::Instance()->GetMessageId("powerup"),
                                                 reinterpret_cast<const void*>(intptr_t(code)));
    };
    // Ammunition: only the M1911A1 is carried (code 24).
    for (int code = 19; code <= 32; code++)
        EXPECT_EQ(take(code), code == 24 ? 1 : 2) << code;
    Player::Instance()->health = 100.0f;
    // Health is of no use at 100, and codes outside the known range are ignored.
    for (int code : {14, 15, 16, 17, 18, 33, -1, 1000})
        EXPECT_EQ(take(code), 0) << code;
    Player::Instance()->health = 80.0f;
    EXPECT_EQ(take(17), 1);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 100.0f);
    Player::Instance()->health = 20.0f;
    EXPECT_EQ(take(18), 1);
    // Code 18 adds 50.
    EXPECT_FLOAT_EQ(Player::Instance()->health, 70.0f);

    // The weapon for each code. Ammunition codes follow the same order from 19 on: 24 is entry 5,
    // weapon 0, and 19 is entry 0, weapon 13.
    const int weapons[] = {13, 9, 11, 4, 2, 0, 3, 10, 5, 6, 1, 7, 12, 8};
    for (int code = 0; code <= 13; code++) {
        int index = weapons[code];
        int clipsBefore = Weapon(index).GetClips();
        EXPECT_EQ(take(code), 1) << code;
        EXPECT_TRUE(control->IsWeaponAvailable(index));
        if (index == 0) {
            EXPECT_EQ(Weapon(0).GetClips(), clipsBefore + 1); // carried: only a clip more
        } else {
            // Weapons from index 11 on come with three clips, the others with one.
            EXPECT_EQ(Weapon(index).GetClips(), index >= 11 ? 3 : 1) << code;
            EXPECT_EQ(Weapon(index).GetAmmo(), 10) << code;
            // No frame runs between the pickups, so each new weapon replaces the switch still
            // pending.
            EXPECT_EQ(control->GetNextActiveWeapon(), index);
        }
    }
    EXPECT_EQ(take(19), 1); // the bazooka: two clips more
    EXPECT_EQ(Weapon(13).GetClips(), 5);
    Weapon(13).SetClips(20);
    // At the limit of 20 clips the pickup is refused.
    EXPECT_EQ(take(19), 0);
}

TEST_F(CharacterPlayerControlTest, ANewWeaponWithNothingUsableInHandComesUpAtTheNextUpdate)
{
    Build({});
    EXPECT_EQ(control->AddWeapon(6), 1);
    // The switch starts at half time, as there is no weapon to lower; the next update takes the
    // timer below 0.5 and brings the new one up.
    EXPECT_FLOAT_EQ(control->GetWeaponChangingTimer(), 0.5f);
    Frame();
    EXPECT_EQ(control->GetActiveWeapon(), 6);
}

TEST_F(CharacterPlayerControlTest, ResetTakesTheWeaponsOfTheOptions)
{
    WW2Parameters* options = WW2Parameters::Instance();
    Build({6});
    // Written after Build, which resets these arrays, so the control learns of them through Reset.
    options->weaponAvailable[7] = true;
    options->weaponAmmunition[7] = 5;
    options->weaponClips[7] = 7;
    options->weaponAvailable[8] = true;
    options->weaponAmmunition[8] = -20; // from a hand-edited file
    Weapon(1).SetAmmo(4);
    control->Reset();
    EXPECT_EQ(Weapon(6).GetAmmo(), 10); // -1: a full clip
    EXPECT_EQ(Weapon(6).GetClips(), 2); // raised to 2
    EXPECT_EQ(Weapon(7).GetAmmo(), 5);
    EXPECT_EQ(Weapon(7).GetClips(), 7);
    // A negative count other than -1 becomes an empty clip and not a full one.
    EXPECT_EQ(Weapon(8).GetAmmo(), 0);
    EXPECT_EQ(Weapon(1).GetAmmo(), 0); // not carried
    EXPECT_EQ(Weapon(1).GetClips(), 0);
    EXPECT_FALSE(control->IsWeaponAvailable(1));
}

TEST_F(CharacterPlayerControlTest, DeactivateHandsTheWeaponsToTheOptions)
{
    WW2Parameters* options = WW2Parameters::Instance();
    Build({0, 6});
    control->Activate();
    // Picked up while playing, so the options learn of it from Deactivate alone.
    control->AddWeapon(10);
    Weapon(6).SetAmmo(3);
    Weapon(6).SetClips(4);
    control->Deactivate();
    EXPECT_TRUE(options->weaponAvailable[10]);
    EXPECT_EQ(options->weaponClips[10], 1);
    EXPECT_EQ(options->weaponAmmunition[6], 3);
    EXPECT_EQ(options->weaponClips[6], 4);
    EXPECT_FALSE(options->weaponAvailable[1]);
    // Build wrote -1 here; a weapon not carried is handed back with 0 rounds.
    EXPECT_EQ(options->weaponAmmunition[1], 0);
}

TEST_F(CharacterPlayerControlTest, WalkingMovesOverTheFloorAndTheStepWithFootstepsByTheKeys)
{
    Build({0}, {0.0f, 1.6f, 12.0f});
    // Lets the character settle on the floor, so the start height is one at rest.
    Frames(1.0f);
    const Vector3 start = *control->GetPosition();
    EXPECT_NEAR(start.y, 0.8f + 0.8f, 0.15f); // standing: half the body and the eye offset above the floor

    struct Case {
        std::vector<const char*> keys;
        float distance; // added to the accumulator in one second
        Vector3 direction;
    };
    // Of two opposite keys, backward and strafe right win. Left is +x and right is -x at the
    // starting heading.
    const Case cases[] = {
        {{"move forward"}, 5.0f, {0, 0, 1}},
        {{"move forward", "move backward"}, 5.0f, {0, 0, -1}},
        {{"strafe left", "strafe right"}, 5.0f, {-1, 0, 0}},
        // The footsteps take a diagonal no faster than a straight walk; the feet do.
        {{"move forward", "strafe left"}, 5.0f, {1, 0, 1}},
        {{"move backward", "run"}, 10.0f, {0, 0, -2}},
    };
    for (const Case& c : cases) {
        // Set down at the eye point, the character first falls by its eye offset.
        control->SetPosition(start);
        Frames(0.5f);
        // Taken after the fall has ended, so that just the walk is measured.
        Vector3 from = *control->GetPosition();
        // The accumulator is static and runs on from case to case, hence the differences.
        float before = CharacterPlayerControl::GetFootstepDistance();
        size_t steps = Played("player step 1") + Played("player step 2");
        for (const char* key : c.keys)
            input.Set(key);
        Frames(1.0f);
        input.Clear();
        float after = CharacterPlayerControl::GetFootstepDistance();
        EXPECT_NEAR(after - before, c.distance, 1e-3f) << c.keys[0];
        // A step sounds whenever the accumulator passes a multiple of pi: from 5 to 10 it passes
        // two, as 5 / pi is 1.59 and 10 / pi is 3.18.
        int sounds = int(after / PI) - int(before / PI);
        EXPECT_EQ(Played("player step 1") + Played("player step 2") - steps, size_t(sounds)) << c.keys[0];
        Vector3 moved = *control->GetPosition() - from;
        // 8 units a second along each axis the keys ask for, twice that running.
        EXPECT_NEAR(moved.x, c.direction.x * 8.0f, 0.4f) << c.keys[0];
        EXPECT_NEAR(moved.z, c.direction.z * 8.0f, 0.4f) << c.keys[0];
    }

    // Up the step ahead: the eye rises by its height.
    control->SetPosition(start);
    Frames(0.5f);
    input.Set("move forward");
    input.Set("run");
    // Running covers 16 units in the second, from z = 12 to about 28, which is well past the edge
    // at 20.
    Frames(1.0f);
    input.Clear();
    // Time to come to rest on the step before the height is compared.
    Frames(0.5f);
    EXPECT_GT(control->GetPosition()->z, 21.0f);
    EXPECT_NEAR(control->GetPosition()->y, start.y + 0.3f, 0.15f);
}

TEST_F(CharacterPlayerControlTest, AJumpLeavesTheGroundWithBothStepsAndLandsAgain)
{
    Build({0}, {0.0f, 1.6f, 0.0f});
    Frames(1.0f);
    float ground = control->GetPosition()->y;
    size_t first = Played("player step 1");
    size_t second = Played("player step 2");
    input.Set("jump");
    // One frame with the key down is enough for the jump and both sounds; the flight needs the
    // physics steps below.
    Frame();
    input.Clear();
    EXPECT_EQ(Played("player step 1"), first + 1);
    EXPECT_EQ(Played("player step 2"), second + 1);
    float highest = ground;
    // Two seconds leave room for the whole jump and the landing, and the highest eye point is kept
    // on the way.
    for (int i = 0; i < 120; i++) {
        HavokEngine::Instance()->Step(DT);
        Frame();
        highest = std::max(highest, control->GetPosition()->y);
    }
    EXPECT_GT(highest, ground + 0.5f);
    EXPECT_NEAR(control->GetPosition()->y, ground, 0.05f);
    EXPECT_TRUE(control->GetController()->IsOnGround());
}

TEST_F(CharacterPlayerControlTest, LookingTurnsAndThePitchStopsAtEightyDegrees)
{
    Build({0});
    input.Set("look x", 10.0f);
    Frame(0.1f);
    // 10 / 0.1 x 0.01 = 1 per second at 0.5 for 0.1 s.
    EXPECT_NEAR(control->GetHeading(), -0.05f, 1e-6f);
    input.Clear();
    input.Set("look y", 1000.0f);
    Frame(0.1f);
    // An exact comparison: the pitch is set to the limit and doesn't just come near it.
    EXPECT_EQ(control->GetPitch(), MAX_PITCH);
    input.Set("look y", -1000.0f);
    Frame(0.1f);
    EXPECT_EQ(control->GetPitch(), -MAX_PITCH);
    // Inverted, the same mouse pitches the other way.
    WW2Parameters::Instance()->invertMouse = true;
    input.Set("look y", 1.0f);
    Frame(0.1f);
    // The pitch is already at its lower limit. Uninverted, a positive value would raise it;
    // inverted it pushes further down and the limit holds it.
    EXPECT_LT(control->GetPitch(), -MAX_PITCH + 1e-6f);
}

TEST_F(CharacterPlayerControlTest, FiringAsksTheWeaponOnlyWhenItIsReadyAndAllowed)
{
    Build({0, 1});
    input.Set("fire");
    Frame();
    input.Clear();
    input.Set("autofire");
    Frame();
    input.Set("reload");
    Frame();
    input.Clear();
    // The first frame is a new press, the other two are held fire. Asking for a reload doesn't
    // keep the third from reaching the weapon.
    EXPECT_EQ(Weapon(0).fires, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Weapon(0).reloads, 1);

    struct Case {
        const char* what;
        bool locked;
        bool weaponsOff;
        int state;
    };
    const Case refused[] = {{"locked", true, false, PlayerWeapon::READY},
                            {"weapons off", false, true, PlayerWeapon::READY},
                            {"reloading", false, false, PlayerWeapon::RELOADING},
                            {"firing", false, false, PlayerWeapon::FIRING}};
    for (const Case& c : refused) {
        // Each case sets all three conditions anew, so nothing is left over from the one before.
        control->SetLocked(c.locked);
        control->weaponsOff = c.weaponsOff;
        Weapon(0).fakeState = c.state;
        Weapon(0).fires.clear();
        input.Set("fire");
        input.Set("reload");
        Frame();
        input.Clear();
        EXPECT_TRUE(Weapon(0).fires.empty()) << c.what;
    }
    // A grenade being charged goes on when held.
    control->SetLocked(false);
    control->weaponsOff = false;
    // Charging is the one state besides ready in which the trigger still gets through here; the
    // weapon has to hear that it is held.
    Weapon(0).fakeState = PlayerWeapon::CHARGING;
    Weapon(0).fires.clear();
    input.Set("autofire");
    Frame();
    EXPECT_EQ(Weapon(0).fires.size(), 1u);
}

TEST_F(CharacterPlayerControlTest, TheWeaponKicksAndDipsWithItsStateAndTimers)
{
    Build({0});
    struct Case {
        int state;
        float progress;
        float degrees; // about x
        Vector3 offset;
    };
    const float s = 1.0f;
    // Half way through a reload the weapon is turned furthest and sunk, and at the end it is back
    // in place. The recoil at 0.5 gives sin(pi / 32) x 15, a kick of about 1.47 degrees.
    const Case cases[] = {
        {PlayerWeapon::READY, 0.0f, 0.0f, {0, 0, 0}},
        {PlayerWeapon::RELOADING, 0.5f, 65.0f, {0, -0.3f * s, -0.5f * s}},
        {PlayerWeapon::RELOADING, 1.0f, 0.0f, {0, 0, 0}},
        {PlayerWeapon::FIRING, 0.5f, -std::sin(PI * std::pow(0.5f, 5.0f)) * 15.0f, {0, 0, 0}},
        {PlayerWeapon::THROWING, 0.0f, -65.0f, {-0.3f, 0.3f, -0.5f}},
    };
    for (const Case& c : cases) {
        FakeWeapon& weapon = Weapon(0);
        weapon.fakeState = c.state;
        // All three timers get the same value; the state decides which of them shapes the pose.
        weapon.reloadProgress = c.progress;
        weapon.recoilProgress = c.progress;
        weapon.throwProgress = c.progress;
        Frame();
        Quaternion expected(c.degrees * DEG_TO_RAD, VECTOR3_X);
        // A quaternion and its negative are the same rotation, so the dot product counts without
        // its sign.
        EXPECT_NEAR(std::fabs(weapon.GetRotation()->Dot(expected)), 1.0f, 1e-5f) << c.state << " " << c.progress;
        EXPECT_NEAR((*weapon.GetPosition() - c.offset).Length(), 0.0f, 1e-5f) << c.state << " " << c.progress;
    }
}

TEST_F(CharacterPlayerControlTest, TheScopeZoomsOnlyOnTheGewehr43)
{
    Build({4, 6});
    // Weapon 4 belongs to the group of key 2.
    EXPECT_EQ(Press({"change weapon 2"}), 4);
    input.Set("toggle sniper mode");
    Frame();
    input.Clear();
    EXPECT_TRUE(control->IsSniperMode());
    input.Set("sniper zoom in");
    // Longer than needed, to show that the zoom stops at 1.
    Frames(0.6f);
    EXPECT_FLOAT_EQ(control->GetSniperZoom(), 1.0f);
    input.Clear();
    input.Set("sniper zoom out");
    Frame(0.1f);
    // Zooming out takes 2 per second, so 0.1 s takes off 0.2.
    EXPECT_NEAR(control->GetSniperZoom(), 0.8f, 1e-5f);
    input.Clear();
    // Locked, the scope stays as it is; no switching in the scope.
    control->SetLocked(true);
    input.Set("toggle sniper mode");
    Frame();
    input.Clear();
    EXPECT_TRUE(control->IsSniperMode());
    control->SetLocked(false);
    EXPECT_EQ(Press({"next weapon"}), 4);
    // The number key, unlike next weapon, does switch in the scope; the scope is left and its zoom
    // falls back to 0.
    EXPECT_EQ(Press({"change weapon 3"}), 6);
    EXPECT_FALSE(control->IsSniperMode());
    EXPECT_FLOAT_EQ(control->GetSniperZoom(), 0.0f);
}

TEST_F(CharacterPlayerControlTest, MessagesHurtAndShakeThePlayer)
{
    Build({0});
    MessageServer* server = MessageServer::Instance();
    Player::Instance()->health = 100.0f;
    float amount = 30.0f;
    server->SendTo(control.get(), server->GetMessageId("damage"), &amount);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 70.0f);
    // The third value is the damage, which takes the health from 70 to 50.
    BulletHitInfo hit{{0, 1, 0}, {0, 0, 1}, 20.0f};
    server->SendTo(control.get(), server->GetMessageId("bullet hit"), &hit);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 50.0f);

    struct Case {
        float strength;
        float timer;
        float shake;
    };
    // A strength of 0.5 gives 0.5 s and a shake of 0.15. Zero or less falls back to 0.3 for both.
    // The values are replaced and not added up, as no frame runs in between.
    const Case cases[] = {{0.5f, 0.5f, 0.15f}, {-2.0f, 0.3f, 0.3f}, {0.0f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        float strength = c.strength;
        server->SendTo(control.get(), server->GetMessageId("player shake"), &strength);
        EXPECT_FLOAT_EQ(control->GetShakeTimer(), c.timer) << c.strength;
        EXPECT_FLOAT_EQ(control->GetShakeStrength(), c.shake) << c.strength;
    }
    // Messages without their data change nothing; a mine kills.
    server->SendTo(control.get(), server->GetMessageId("damage"), nullptr);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 50.0f);
    // Sent to all and without data: the message alone is enough to kill.
    server->Send(MessageServer::BROADCAST, server->GetMessageId("mine"), nullptr);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 0.0f);
}

TEST_F(CharacterPlayerControlTest, BulletsAtThePlayerReachTheControlThroughItsPhantom)
{
    Build({0}, {0.0f, 1.6f, 10.0f});
    Frames(0.5f);
    for (bool running : {false, true}) {
        // Two frame lengths, as the bullet moves 1.33 units in one frame at 1/60 and 4 units at
        // 1/20, more than the player is thick.
        for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
            Player::Instance()->health = 100.0f;
            // Running on along the line of fire, away from the shot.
            if (running) {
                input.Set("move forward");
                input.Set("run");
            }
            Vector3 eye = *control->GetPosition();
            ProjectileInfo info;
            info.muzzlePosition = eye - Vector3(0.0f, 0.0f, 10.0f);
            info.speed = 80.0f;
            // Enough for a running player too: the bullet gains 64 units a second on him and
            // closes the 10 units in about 0.16 s.
            info.lifetime = 0.4f;
            info.damage = 10.0f;
            ASSERT_TRUE(ProjectileManager::Instance()->AddBullet(info));
            // 30 frames are half a second at the shorter dt, longer than the bullet lives.
            for (int i = 0; i < 30 && !BulletsInFlight().empty(); i++) {
                HavokEngine::Instance()->Step(dt);
                Frame(dt);
                // The bullets move last and so meet the player where this frame has put him.
                ProjectileManager::Instance()->Update(dt);
            }
            input.Clear();
            // 90 means exactly one hit; a miss would leave 100 and a second hit 80.
            EXPECT_FLOAT_EQ(Player::Instance()->health, 90.0f) << "running " << running << ", dt " << dt;
            // Back to where the run began, so that the next shot starts under the same conditions.
            control->SetPosition(eye);
            Frames(0.3f);
        }
    }
}

class CharacterPlayerControlStateTest : public CharacterPlayerControlTest
{
protected:
    std::string Save()
    {
        File* file = FileSystem::Instance()->OpenWriteText("state.txt");
        AsciiSerializer serializer(file, true);
        control->SerializeState(&serializer, "PlayerControl");
        FileSystem::Instance()->Close(file);
        // Read after the file is closed, when all of the text has been written.
        return ReadFile(directory / "state.txt");
    }

    void Load(const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the file is opened again. Binary mode keeps the line ends as they are.
        std::ofstream(directory / "state.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("state.txt");
        AsciiSerializer serializer(file, false);
        control->SerializeState(&serializer, "PlayerControl");
        FileSystem::Instance()->Close(file);
    }

    static std::string Replace(std::string text, const std::string& line, const std::string& with)
    {
        size_t at = text.find(line);
        // A line that isn't found fails the test, since an unchanged savegame would prove nothing.
        EXPECT_NE(at, std::string::npos) << line;
        return at == std::string::npos ? text : text.replace(at, line.size(), with);
    }
};

TEST_F(CharacterPlayerControlStateTest, ASavegameWrittenDuringASwitchResumesIt)
{
    Build({0, 6});
    input.Set("next weapon");
    Frame(0.1f);
    input.Clear();
    Weapon(0).SetAmmo(4);
    std::string saved = Save();
    // The savegame numbers weapons from 1, so this is weapon 0.
    EXPECT_NE(saved.find("\"weapon 1 ammo\" 4"), std::string::npos) << saved;

    // The new control doesn't carry weapon 6 and has no switch running; both have to come from the
    // savegame.
    Build({0});
    Load(saved);
    EXPECT_TRUE(control->IsWeaponChanging());
    EXPECT_EQ(control->GetNextActiveWeapon(), 6);
    EXPECT_NEAR(control->GetWeaponChangingTimer(), 0.8f, 1e-5f);
    EXPECT_TRUE(control->IsWeaponAvailable(6));
    EXPECT_EQ(Weapon(0).GetAmmo(), 4);
    // Two frames take the timer from 0.8 to 0.4, past the exchange at 0.5.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(control->GetActiveWeapon(), 6);
    EXPECT_EQ(control->GetWeapon(), control->GetWeaponAt(6));
}

TEST_F(CharacterPlayerControlStateTest, SavegameValuesOutsideTheirRangeAreRefused)
{
    Build({0, 6});
    std::string saved = Save();
    saved = Replace(saved, "\"activeWeapon\" 0", "\"activeWeapon\" 99");
    saved = Replace(saved, "\"nextActiveWeapon\" -1", "\"nextActiveWeapon\" -7");
    // By the numbering from 1 this is weapon 6, whose ammunition becomes 0; the 5000 rounds below
    // are cut to the clip of 10.
    saved = Replace(saved, "\"weapon 7 ammo\" 10", "\"weapon 7 ammo\" -5");
    saved = Replace(saved, "\"weapon 1 ammo\" 10", "\"weapon 1 ammo\" 5000");
    Load(saved);
    EXPECT_EQ(control->GetActiveWeapon(), 0);
    EXPECT_EQ(control->GetNextActiveWeapon(), -1);
    EXPECT_EQ(Weapon(6).GetAmmo(), 0);
    EXPECT_EQ(Weapon(0).GetAmmo(), 10);
    // Four values are out of range, but two warnings are expected.
    EXPECT_EQ(Occurrences("***WARNING: savegame"), 2u);
    // The control must still be able to run a frame with what it kept.
    Frame();
}

} // namespace
