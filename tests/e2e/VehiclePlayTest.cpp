// The vehicles in their levels: the car of level 6 and the tank ride of level 4, played with the keyboard and the
// mouse through the window system.
#include "elements/Tank.h"
#include "elements/Truck.h"
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/KuebelwagenPlayerControl.h"
#include "game/Player.h"
#include "game/PlayerTank.h"
#include "game/ProjectileManager.h"
#include "game/TankMachinegun.h"
#include "game/TankPlayerControl.h"
#include "game/WW2Level4.h"
#include "game/WW2Level6.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "physics/Vehicle.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/Clump.h"
#include "render/MeshExtraction.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "render/World.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayTest.h"
#include "tests/e2e/routes/VehicleMoves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace
{

const Vector3 BEYOND_THE_CLEARING(-40.0f, 0.0f, 60.0f); // from the car's start
constexpr int DRIVE_FRAMES = 40 * 60;
constexpr float DRIVE_KMH = 20.0f;
constexpr float STILL_STEP = 0.002f; // units a frame
constexpr float STILL_SECONDS = 1.0f;
constexpr float LOWEST_BRANCHES = 2.5f; // from a trunk, at the driver's eye

template <class T> T* Named(const char* name)
{
    return dynamic_cast<T*>(Cast::Instance()->Find(name));
}

bool GroundBelow(const Vector3& point)
{
    RaycastResult hit;
    return Raycaster::Instance()->CastRay(point + Vector3(0.0f, 20.0f, 0.0f), point - Vector3(0.0f, 50.0f, 0.0f), hit);
}

void WritePicture(GameHarness& game, const char* name)
{
    game.RepaintAtFullSize();
    std::filesystem::create_directories(std::filesystem::path(BUILD_DIRECTORY) / "levels");
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/levels/" + name).c_str()));
}

// The start screen left with the mouse in the window's middle, then so many frames.
void LeaveTheStartScreen(GameHarness& game, int frames)
{
    // The pictures are drawn again at the full size; no other frame is judged by its pixels.
    game.RenderLevelsSmall(true);
    RECT client;
    GetClientRect(game.Window(), client);
    SyntheticMouseMove(game.Window(), client.right / 2, client.bottom / 2);
    game.Frames(2);
    game.Tap("Space");
    game.Frames(frames);
}

class VehiclePlayTest : public PlayTest
{
protected:
    explicit VehiclePlayTest(int level) : PlayTest("WW2", level) {}

    void SetUp() override
    {
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LeaveTheStartScreen(game, 10);
    }

    void Hold(const char* key, int frames)
    {
        game.KeyDown(key);
        game.Frames(frames);
        game.KeyUp(key);
        game.Frames(1);
    }
};

class CarPlayTest : public VehiclePlayTest
{
protected:
    CarPlayTest() : VehiclePlayTest(6) {}
};

// The trunks of the level's trees, on the ground plane: each tree is three quads crossed at its trunk.
std::vector<Vector3> TreeTrunks()
{
    Clump trees;
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    std::vector<Vector3> trunks;
    if (!trees.LoadClump((levelPath + "objects\\Baeume.dff").c_str(), (levelPath + texturePath).c_str()) ||
        !GetClumpMesh(&trees, vertices, triangles))
        return trunks;
    const size_t perTree = 12;
    for (size_t first = 0; first + perTree <= vertices.size(); first += perTree) {
        Vector3 sum;
        for (size_t k = first; k < first + perTree; ++k)
            sum += vertices[k];
        trunks.push_back(Vector3(sum.x / perTree, 0.0f, sum.z / perTree));
    }
    return trunks;
}

float GroundDistance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

class TankPlayTest : public VehiclePlayTest
{
protected:
    TankPlayTest() : VehiclePlayTest(4) {}
};

// Up drives the car 25 units into the parked truck, which the ramming destroys at the price of one live
// truck: 160 through the level's divisor of 10. A held button empties the clip and the gun reloads.
TEST_F(CarPlayTest, CarDrivesRamsATruckAndFires)
{
    auto* level = dynamic_cast<WW2Level6*>(Play()->GetLevel());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(GroundBelow(WW2Level6::CAR_START_POSITION + Vector3(0.0f, 0.0f, 6.0f)))
        << "level 6 has no ground at the car's start";
    Kuebelwagen* car = level->GetCar();
    auto* truck = Named<Truck>("Game Elements|truck_parked");
    ASSERT_NE(truck, nullptr);
    Vector3 start = *car->GetPosition();
    EXPECT_LT((start - WW2Level6::CAR_START_POSITION).Length(), 1.0f);
    EXPECT_EQ(Player::Instance()->health, 100.0f);

    Hold("Up", 240);
    EXPECT_GT((*car->GetPosition() - start).Length(), 10.0f);
    EXPECT_NE(truck->GetStatusFlags() & GameElement::DESTROYED, 0) << "rammed";
    EXPECT_FLOAT_EQ(Player::Instance()->health, 84.0f);
    WritePicture(game, "level06-drive.png");

    KuebelwagenMachinegun* gun = level->GetMachinegun();
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    int lowest = gun->GetAmmo();
    for (int frame = 0; frame < 240 && gun->GetState() != PlayerWeapon::RELOADING; ++frame) {
        game.Frames(1);
        lowest = std::min(lowest, gun->GetAmmo());
    }
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(gun->GetState(), PlayerWeapon::RELOADING);
    game.Frames(70);
    EXPECT_EQ(gun->GetAmmo(), 50);
    EXPECT_EQ(gun->GetState(), PlayerWeapon::READY);
}

// Five lights, each under a name of its own; the editor's reset brings a moving car back to its start at rest.
TEST_F(CarPlayTest, LevelSixLightsItsWorldAndRestartsTheCarAtItsStart)
{
    auto* level = dynamic_cast<WW2Level6*>(Play()->GetLevel());
    ASSERT_NE(level, nullptr);
    for (const char* name : {"Ambient Light", "Ambient Light2", "Ambient Light3"})
        EXPECT_NE(Cast::Instance()->Find(name), nullptr) << name;
    ASSERT_NE(RenderWare::Instance()->GetWorld(), nullptr);
    EXPECT_EQ(RenderWare::Instance()->GetWorld()->GetLights().size(), 5u);
    EXPECT_EQ(Cast::Instance()->Find("Kuebelwagen"), level->GetCar());

    RigidBody* chassis = level->GetCar()->GetChassis();
    chassis->SetLinearVelocity(Vector3(5.0f, 0.0f, 0.0f));
    game.Frames(30);
    Play()->Command("reset", nullptr, nullptr);
    EXPECT_LT((chassis->GetPosition() - WW2Level6::CAR_START_POSITION).Length(), 1e-3f);
    EXPECT_EQ(chassis->GetLinearVelocity().Length(), 0.0f);
    EXPECT_EQ(chassis->GetAngularVelocity().Length(), 0.0f);
}

// The autosave comes before the car's first update: it holds the driver at the start, and loading it after a drive
// brings the car back there.
TEST_F(CarPlayTest, TheAutosaveHoldsTheCarsStartAndLoadingItPutsTheCarBack)
{
    std::string saved = game.Directory().ReadFile("Savegames/autosave.txt");
    size_t section = saved.find("[KuebelwagenPlayerControl]");
    ASSERT_NE(section, std::string::npos) << saved;
    size_t key = saved.find("\"position\"", section);
    ASSERT_NE(key, std::string::npos);
    Vector3 eye;
    ASSERT_EQ(sscanf(saved.c_str() + key, "\"position\" %f %f %f", &eye.x, &eye.y, &eye.z), 3) << saved.substr(key, 60);
    EXPECT_LT((eye - WW2Level6::CAR_START_POSITION).Length(), 5.0f) << eye.x << " " << eye.y << " " << eye.z;

    Hold("Up", 120);
    RigidBody* chassis = dynamic_cast<WW2Level6*>(Play()->GetLevel())->GetCar()->GetChassis();
    ASSERT_GT((chassis->GetPosition() - WW2Level6::CAR_START_POSITION).Length(), 5.0f);
    ASSERT_TRUE(Play()->LoadGame("Savegames\\autosave.txt"));
    EXPECT_LT((chassis->GetPosition() - WW2Level6::CAR_START_POSITION).Length(), 0.1f);
}

// Which way the horizontal direction lies from the other, in world terms: above zero on one side, below on the
// other. Its sign means nothing by itself; the walk's step to the right tells which side is right.
float SideOf(const Vector3& from, const Vector3& direction)
{
    return from.z * direction.x - from.x * direction.z;
}

Vector3 ViewAhead()
{
    Vector3 ahead = *RenderWare::Instance()->GetCameraOrientation() * VECTOR3_Z;
    ahead.y = 0.0f;
    ahead.Normalize();
    return ahead;
}

// A level of the play state under the stand-in menu, its start screen left.
void StartLevel(GameHarness& game)
{
    StandInMenu::Use();
    StandInMenu::presetResult = 0;
    ASSERT_TRUE(game.Start());
    ASSERT_NE(GameWW2::Current(), nullptr);
    LeaveTheStartScreen(game, 30);
}

// The keys held together for so many frames, then let go.
void HoldKeys(GameHarness& game, std::initializer_list<const char*> keys, int frames)
{
    for (const char* key : keys)
        game.KeyDown(key);
    game.Frames(frames);
    for (const char* key : keys)
        game.KeyUp(key);
}

// A drive of level 6 from its start, in world terms and on the screen.
struct Drive {
    Vector3 start;
    Vector3 ahead;
    Vector3 end;
    Vector3 turned;
    // Where the way the car came on lies on the screen after the turn.
    float comingFromOnScreen = 0.0f;
    float highestKmh = 0.0f;
    float lowestUp = 1.0f;
};

// The longest frame the game lets a frame take, in frames of 1/60 s.
constexpr int LONG_FRAMES = 18;
constexpr int TURN_FRAMES = 24;

// Up for a second, then Up with the key for 0.4 s, which ends before the houses beside the start. The quicksave's frame
// comes right before the turn and takes as long as the game lets a frame take: the second is as long.
Drive DriveAndTurn(const char* key, bool quicksave)
{
    Drive drive;
    GameHarness game{"WW2", DemoCopy{6}};
    StartLevel(game);
    if (testing::Test::HasFatalFailure())
        return drive;
    Kuebelwagen* car = dynamic_cast<WW2Level6*>(GameWW2::Current()->GetLevel())->GetCar();
    drive.start = *car->GetPosition();
    drive.ahead = ViewAhead();
    game.KeyDown("Up");
    game.Frames(quicksave ? 60 - LONG_FRAMES : 60);
    if (quicksave) {
        game.KeyDown("F7");
        game.SetFrameLength(LONG_FRAMES / 60.0);
        game.Frames(1);
        game.SetFrameLength(1.0 / 60.0);
        game.KeyUp("F7");
        EXPECT_FALSE(game.Directory().ReadFile("Savegames/quicksave.txt").empty()) << "saved";
    }
    Vector3 comingFrom = ViewAhead();
    game.KeyDown(key);
    for (int frame = 0; frame < TURN_FRAMES; frame++) {
        game.Frames(1);
        drive.highestKmh = std::max(drive.highestKmh, car->GetVehicle()->GetSpeedKmh());
        drive.lowestUp = std::min(drive.lowestUp, car->GetRotation()->Rotate(VECTOR3_Y).y);
    }
    game.KeyUp(key);
    game.KeyUp("Up");
    drive.end = *car->GetPosition();
    drive.turned = ViewAhead();
    drive.comingFromOnScreen = BearingOnScreen(comingFrom);
    if (!quicksave)
        WritePicture(game, key == std::string("Right") ? "level06-turned-right.png" : "level06-turned-left.png");
    return drive;
}

float Degrees(const Vector3& a, const Vector3& b)
{
    return std::acos(std::clamp(a.Dot(b), -1.0f, 1.0f)) * 180.0f / PI;
}

// Right and Left mean one thing on foot and at the wheel: the walk of level 5 and the drive of level 6 side by
// side, in world terms and on the screen. A step with Right goes to the screen's right; Right turns the car's nose
// that way, the car ends on that side of one driven with Left, and the way it came on is left of the screen's
// middle. A quicksave's long frame before the turn neither turns it the other way nor throws the car.
TEST(SteeringPlayTest, RightTurnsTheCarToTheSideAStepRightGoes)
{
    float walkRight = 0.0f;
    float walkLeft = 0.0f;
    {
        GameHarness game{"WW2", DemoCopy{5}};
        StartLevel(game);
        if (HasFatalFailure())
            return;
        Vector3 ahead = ViewAhead();
        Vector3 start = *Player::Instance()->GetPosition();
        HoldKeys(game, {"Right"}, 30);
        Vector3 stepped = *Player::Instance()->GetPosition() - start;
        ASSERT_GT(Vector3(stepped.x, 0.0f, stepped.z).Length(), 1.0f) << "the player stepped";
        EXPECT_GT(BearingOnScreen(stepped), 1.2f) << "toward the screen's right";
        walkRight = SideOf(ahead, stepped);
        start = *Player::Instance()->GetPosition();
        HoldKeys(game, {"Left"}, 30);
        Vector3 back = *Player::Instance()->GetPosition() - start;
        EXPECT_LT(BearingOnScreen(back), -1.2f) << "toward the screen's left";
        walkLeft = SideOf(ahead, back);
    }
    ASSERT_NE(walkRight, 0.0f);
    ASSERT_LT(walkRight * walkLeft, 0.0f) << "the two steps go to two sides";

    Drive right = DriveAndTurn("Right", false);
    Drive left = DriveAndTurn("Left", false);
    Drive saved = DriveAndTurn("Right", true);
    for (const Drive* drive : {&right, &left, &saved}) {
        EXPECT_GT(Degrees(drive->ahead, drive->turned), 5.0f) << "the car turned";
        EXPECT_LT(drive->highestKmh, 80.0f) << "not thrown";
        EXPECT_GT(drive->lowestUp, 0.9f) << "on its wheels";
    }
    EXPECT_GT(SideOf(right.ahead, right.turned) * walkRight, 0.0f) << "Right turned the nose to the step's side";
    EXPECT_LT(right.comingFromOnScreen, 0.0f) << "the way the car came on is now on the screen's left";
    EXPECT_GT(SideOf(left.ahead, left.turned) * walkLeft, 0.0f) << "Left turned it to the other side";
    EXPECT_GT(left.comingFromOnScreen, 0.0f);
    EXPECT_GT(SideOf(right.ahead, right.end - left.end) * walkRight, 0.0f)
        << "the car driven with Right ends on the right of the one driven with Left";
    EXPECT_GT(SideOf(saved.ahead, saved.turned) * walkRight, 0.0f) << "after the quicksave too";
    EXPECT_LT(saved.comingFromOnScreen, 0.0f);
    EXPECT_NEAR(Degrees(saved.ahead, saved.turned), Degrees(right.ahead, right.turned), 2.0f) << "as far";
    EXPECT_LT((saved.end - right.end).Length(), 1.0f) << "the same way";
}

// The newest bullet's flight, on the ground plane.
Vector3 NewestBulletFlight()
{
    const Bullet* newest = nullptr;
    for (const Bullet& bullet : ProjectileManager::Instance()->GetBullets())
        if (bullet.lifetime > 0.0f && (!newest || bullet.lifetime > newest->lifetime))
            newest = &bullet;
    return newest ? Vector3(newest->GetVelocity().x, 0.0f, newest->GetVelocity().z) : Vector3();
}

// The gun's cursor starts at the screen's left edge, and the mouse moved right takes it to the right one: the
// bullets fly toward the side of the screen that the cursor is on.
TEST_F(CarPlayTest, TheGunFiresTowardTheSideOfTheScreenItsCursorIsOn)
{
    auto* control = dynamic_cast<KuebelwagenPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(control, nullptr);
    KuebelwagenMachinegun* gun = dynamic_cast<WW2Level6*>(Play()->GetLevel())->GetMachinegun();
    Trigger trigger(game);
    trigger.Set(true);
    game.Frames(3);
    trigger.Set(false);
    EXPECT_LT(BearingOnScreen(NewestBulletFlight()), -0.1f) << "the cursor at the left edge";
    game.Frames(60);

    RECT client;
    GetClientRect(game.Window(), client);
    int x = client.right / 2;
    for (int frame = 0; frame < 300 && gun->cursorOffsetX < 0.45f; frame++) {
        x += 4;
        SyntheticMouseMove(game.Window(), x, client.bottom / 2);
        game.Frames(1);
    }
    ASSERT_GE(gun->cursorOffsetX, 0.45f) << "the mouse moved right takes the cursor right";
    trigger.Set(true);
    game.Frames(3);
    trigger.Set(false);
    EXPECT_GT(BearingOnScreen(NewestBulletFlight()), 0.1f) << "the cursor at the right edge";
}

// Mouse moved to the right turns the gunner's view to the right, and the turret gun fires where the view looks.
TEST_F(TankPlayTest, TheMouseMovedRightTurnsTheTurretGunRight)
{
    Vector3 ahead = ViewAhead();
    RECT client;
    GetClientRect(game.Window(), client);
    int x = client.right / 2;
    for (int frame = 0; frame < 20; frame++) {
        x += 4;
        SyntheticMouseMove(game.Window(), x, client.bottom / 2);
        game.Frames(1);
    }
    EXPECT_LT(BearingOnScreen(ahead), -0.05f) << "the way the view looked before is now left of its middle";
    Trigger trigger(game);
    trigger.Set(true);
    game.Frames(3);
    trigger.Set(false);
    EXPECT_NEAR(BearingOnScreen(NewestBulletFlight()), 0.0f, 0.05f) << "the bullets fly where the view looks";
}

// The ride goes on along the route by itself, and the Tiger's rockets find the rider.
TEST_F(TankPlayTest, TankRidesFiresAndIsHit)
{
    auto* level = dynamic_cast<WW2Level4*>(Play()->GetLevel());
    ASSERT_NE(level, nullptr);
    auto* control = dynamic_cast<TankPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->HasPath());
    EXPECT_NE(Named<Tank>("Game Elements|tank_tiger"), nullptr);
    EXPECT_NE(Cast::Instance()->Find("Tank"), nullptr);
    EXPECT_EQ(Cast::Instance()->Find("Lensflares"), nullptr);
    Vector3 start = *level->GetTank()->GetPosition();
    float health = Player::Instance()->health;
    for (int second = 0; second < 20 && Player::Instance()->health >= health; ++second)
        game.Frames(60);
    EXPECT_GT(control->GetPathPosition(), 0.0f);
    EXPECT_GT((*level->GetTank()->GetPosition() - start).Length(), 1.0f);
    EXPECT_LT(Player::Instance()->health, health) << "a rocket of the Tiger hit";

    TankMachinegun* gun = level->GetTank()->GetMachinegun();
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(30);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    EXPECT_LT(gun->GetAmmo(), 50) << "the turret gun fires while the button is held";

    // Here the level moves the projectiles once more after the play state: two steps a frame.
    Bullet* bullet = nullptr;
    for (Bullet& candidate : ProjectileManager::Instance()->GetBullets())
        if (candidate.lifetime > 0.5f)
            bullet = &candidate;
    ASSERT_NE(bullet, nullptr);
    Vector3 before = *bullet->GetPosition();
    float lifetime = bullet->lifetime;
    game.Frames(1);
    ASSERT_GT(bullet->lifetime, 0.0f) << "still in flight";
    float seconds = lifetime - bullet->lifetime;
    EXPECT_NEAR(seconds, 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR((*bullet->GetPosition() - before).Length(), 120.0f * seconds, 1.0f);
    WritePicture(game, "level04-ride.png");
}

// The town of the car level lies in a clearing of the woods, whose trees stand behind posts as wide as their
// lowest branches: driven from the start toward the tree nearest a point beyond the clearing's north-west corner,
// the car comes to rest at the first tree in its way with the driver's eye outside its branches.
TEST_F(CarPlayTest, TheWoodsStopTheCarOutsideTheBranches)
{
    auto* level = dynamic_cast<WW2Level6*>(Play()->GetLevel());
    ASSERT_NE(level, nullptr);
    std::vector<Vector3> trunks = TreeTrunks();
    ASSERT_FALSE(trunks.empty());
    Kuebelwagen* car = level->GetCar();
    Vector3 beyond = *car->GetPosition() + BEYOND_THE_CLEARING;
    Vector3 tree = *std::min_element(trunks.begin(), trunks.end(), [&](const Vector3& a, const Vector3& b) {
        return GroundDistance(a, beyond) < GroundDistance(b, beyond);
    });
    {
        Chauffeur chauffeur(game, car);
        float still = 0.0f;
        for (int frame = 0; frame < DRIVE_FRAMES && still < STILL_SECONDS; ++frame) {
            Vector3 before = *car->GetPosition();
            chauffeur.DriveToward(tree, DRIVE_KMH);
            game.Frames(1);
            still = GroundDistance(before, *car->GetPosition()) < STILL_STEP ? still + 1.0f / 60.0f : 0.0f;
        }
        EXPECT_GE(still, STILL_SECONDS) << "at rest with the pedal held";
    }
    WritePicture(game, "level06-woods.png");
    auto nearest = [&trunks](const Vector3& point) {
        float distance = GroundDistance(point, trunks.front());
        for (const Vector3& trunk : trunks)
            distance = std::min(distance, GroundDistance(point, trunk));
        return distance;
    };
    EXPECT_LT(nearest(*car->GetPosition()), LOWEST_BRANCHES * 2.0f) << "stopped by a tree on the way";
    EXPECT_GT(nearest(*Player::Instance()->GetPosition()), LOWEST_BRANCHES);
}

// The gunner turns the view onto the parked truck with the mouse and holds the trigger until it burns.
TEST_F(TankPlayTest, TheTurretGunDestroysATruck)
{
    auto* control = dynamic_cast<TankPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(control, nullptr);
    auto* truck = Named<Truck>("Game Elements|truck_parked");
    ASSERT_NE(truck, nullptr);
    RECT client;
    GetClientRect(game.Window(), client);
    int x = client.right / 2;
    int y = client.bottom / 2;
    // How far a pixel of mouse movement turns the view.
    float yawBefore = control->GetAngleY();
    SyntheticMouseMove(game.Window(), x + 20, y);
    game.Frames(1);
    float yawPerPixel = (control->GetAngleY() - yawBefore) / 20.0f;
    ASSERT_NE(yawPerPixel, 0.0f);
    SyntheticMouseMove(game.Window(), x + 20, y + 20);
    game.Frames(1);
    SyntheticMouseMove(game.Window(), x + 20, y);
    game.Frames(1);
    float pitchPerPixel = -yawPerPixel;
    float pitchBefore = control->GetAngleX();
    SyntheticMouseMove(game.Window(), x + 20, y + 20);
    game.Frames(1);
    if (control->GetAngleX() != pitchBefore)
        pitchPerPixel = (control->GetAngleX() - pitchBefore) / 20.0f;
    x += 20;
    y += 20;
    TankMachinegun* gun = dynamic_cast<TankMachinegun*>(control->GetWeapon());
    ASSERT_NE(gun, nullptr);
    int shots = 0;
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    for (int frame = 0; frame < 900 && truck->GetState() != PathVehicle::DESTROYED; ++frame) {
        int ammo = gun->GetAmmo();
        Vector3 toTruck = *truck->GetPosition() + Vector3(0.0f, 1.2f, 0.0f) - *control->GetPosition();
        Vector3 local = control->GetRotation()->Inverse().Rotate(toTruck);
        float yaw = std::atan2(local.x, local.z);
        float pitch = -std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
        int dx = int(std::lround((yaw - control->GetAngleY()) / yawPerPixel));
        int dy = int(std::lround((pitch - control->GetAngleX()) / pitchPerPixel));
        x += std::clamp(dx, -30, 30);
        y += std::clamp(dy, -30, 30);
        SyntheticMouseMove(game.Window(), x, y);
        game.Frames(1);
        shots += gun->GetAmmo() < ammo ? ammo - gun->GetAmmo() : 0;
    }
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    EXPECT_EQ(truck->GetState(), PathVehicle::DESTROYED);
    EXPECT_GE(shots, 20) << "200 hit points at half of the turret gun's 20 a bullet";
    EXPECT_NE(truck->GetStatusFlags() & GameElement::DESTROYED, 0);
}

} // namespace
