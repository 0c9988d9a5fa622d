// Level 1 in the running play state: the cabin's timeline, the jump, the descent, the ground world and
// the landing, the arrow and the savegames of each phase.
#include "game/WW2Level1.h"
#include "elements/PowerUp.h"
#include "engine/MathConstants.h"
#include "game/CharacterPlayerControl.h"
#include "game/ExplosionManager.h"
#include "game/GameWW2.h"
#include "game/GrenadeWeapon.h"
#include "game/ParachutePlayerControl.h"
#include "game/Player.h"
#include "game/ProjectileManager.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/Billboard.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayTest.h"
#include "tests/e2e/routes/VehicleMoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives the first level frame by frame through a headless-style play state and checks what the
// level reports after each stage. The helpers Jump, EnterGroundWorld and Land move the player
// through the phases and depend on that order, since each starts from the phase the one before has
// reached. They shorten the trip by setting positions directly, then run a frame so that the level
// reacts by itself. Results are read from the level's getters, from the messages the recorder
// heard, from savegame text and from pixels of the camera image. Times follow from the 0.1 s frame
// chosen in SetUp.
class WW2Level1Test : public PlayTest
{
protected:
    WW2Level1Test() : PlayTest("WW2", 1) {}

    void SetUp() override
    {
        // A skip or fatal failure in the base set-up returns from that function alone, so it has
        // to be tested here before the level is touched.
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The helpers dereference Level() without a check, so a level of another type has to stop
        // the test here.
        ASSERT_NE(Level(), nullptr);
        game.SetFrameLength(0.1);
        game.Tap("Space");
    }

    WW2Level1* Level() { return dynamic_cast<WW2Level1*>(Play()->GetLevel()); }

    // The player drops out of the door: below the cabin's floor.
    void Jump()
    {
        const Vector3& floor = Level()->GetAirplanePosition();
        // Two units under the floor is what counts as having left; the frame after it lets the
        // level notice and switch phase.
        Level()->GetAirplaneControl()->SetPosition({floor.x + 3.0f, floor.y - 2.0f, floor.z});
        game.Frames(1);
        // A fatal assertion in a helper ends the helper, not the test that called it, so the
        // test's later lines still run after a failure here.
        ASSERT_FALSE(Level()->IsInAirplane());
    }

    // Needs Jump first. Height 990 lies just under the clouds, which stay at 1000, so one update
    // is enough for the level to change worlds; x and z are kept.
    void EnterGroundWorld()
    {
        Vector3 at = *Level()->GetFlightControl()->GetPosition();
        Level()->GetFlightControl()->SetPosition({at.x, 990.0f, at.z});
        game.Frames(1);
        ASSERT_TRUE(Level()->IsGroundWorldActive());
    }

    // Waits for the landing instead of placing the player. The limit of 100 frames, 10 s at 0.1 s
    // each, turns a descent that never ends into a failed assertion rather than a hang.
    void Land()
    {
        for (int frame = 0; frame < 100 && !Level()->IsOnGround(); frame++)
            game.Frames(1);
        ASSERT_TRUE(Level()->IsOnGround());
    }

    // The caller owns the image. It can be null, which the callers check before they read pixels.
    static std::unique_ptr<gfx::Image> View()
    {
        return std::unique_ptr<gfx::Image>(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    }

    // Saves the current view under the build directory for a person to look at; the folder is
    // created first, and it may already exist.
    void Picture(const char* name)
    {
        std::unique_ptr<gfx::Image> image = View();
        ASSERT_NE(image, nullptr);
        std::filesystem::create_directories(std::filesystem::path(BUILD_DIRECTORY) / "levels");
        EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/levels/" + name).c_str()));
    }

    // Built with the fixture, before SetUp runs, and new for each test, so no count carries over
    // from another test.
    MessageRecorder recorder;
};

TEST_F(WW2Level1Test, TheCabinTimelineFailsTheMissionOnceAtFiftySeconds)
{
    EXPECT_EQ(Level()->GetCurrentWorld(), RenderWare::Instance()->GetWorld()) << "the sky world after the first update";
    EXPECT_EQ(Player::Instance()->GetControl(), Level()->GetAirplaneControl());
    EXPECT_TRUE(Level()->GetAirplaneControl()->weaponsOff);
    // Holds the time before the latest update. At the end of the loop it must be under 50 and the
    // current time at least 50, which pins the failure to the very update that crossed the mark.
    float before = 0.0f;
    // The 60 s bound ends the loop if the failure never comes.
    while (recorder.Count("mission failed") == 0 && Level()->GetTime() < 60.0f) {
        before = Level()->GetTime();
        ASSERT_TRUE(game.Frames(1));
    }
    EXPECT_LT(before, 50.0f);
    EXPECT_GE(Level()->GetTime(), 50.0f) << "failed in the update that reached 50 s";
    EXPECT_EQ(recorder.Count("message 101"), 1);
    EXPECT_EQ(recorder.Count("message 103"), 1);
    EXPECT_EQ(recorder.Count("message 104"), 1);
    // The clock is now past 50 s, so a check that fired on every update beyond the mark would
    // raise the count here.
    game.Frames(3);
    EXPECT_EQ(recorder.Count("mission failed"), 1) << "once per crossing";
}

TEST_F(WW2Level1Test, AJumpAtFortyNineSecondsGoesOnUnderTheParachute)
{
    // With steps of 0.1 s the limit falls halfway between 49.8 and 49.9, so rounding in the summed
    // time cannot change which frame ends the loop.
    while (Level()->GetTime() < 49.85f)
        ASSERT_TRUE(game.Frames(1));
    Jump();
    ParachutePlayerControl* flight = Level()->GetFlightControl();
    EXPECT_EQ(Player::Instance()->GetControl(), flight);
    EXPECT_TRUE(flight->locked);
    // The jump restarts the clock. Without that, the 12 frames below would carry it from about 50
    // s past the cabin's limit.
    EXPECT_EQ(Level()->GetTime(), 0.0f);
    game.Frames(12);
    EXPECT_EQ(recorder.Count("mission failed"), 0);
    EXPECT_EQ(recorder.Count("message 106"), 1);
    EXPECT_TRUE(flight->locked);
    // Together with the 12 frames before, 5.2 s have passed since the jump, just over the 5 s
    // lock.
    game.Frames(40);
    EXPECT_FALSE(flight->locked) << "free to steer 5 s after the jump";
    Picture("level01_descent.png");

    // Right and Left steer toward the two sides of the screen, as a step on foot goes.
    for (const char* key : {"Right", "Left"}) {
        Vector3 start = *flight->GetPosition();
        game.KeyDown(key);
        game.Frames(20);
        game.KeyUp(key);
        Vector3 moved = *flight->GetPosition() - start;
        // The height is dropped because the player keeps falling while steering, and the fall
        // would otherwise be part of the movement. The tolerance of 0.2 radians is about 11
        // degrees.
        float bearing = BearingOnScreen(Vector3(moved.x, 0.0f, moved.z));
        EXPECT_NEAR(bearing, key == std::string("Right") ? HALF_PI : -HALF_PI, 0.2f) << key;
    }
}

// The update of the jump still runs the cabin's end of the update: the flak, the target and the clouds, which then
// stay around the point of the jump.
TEST_F(WW2Level1Test, TheJumpUpdatePlacesTheCloudsAroundThePointOfTheJump)
{
    Jump();
    // A copy, so that it still holds the point of the jump after the later frames.
    Vector3 jumpedAt = Level()->GetTargetPosition();
    const Vector3& cloud = *Level()->GetClouds()[0]->GetPosition();
    EXPECT_FLOAT_EQ(cloud.x, jumpedAt.x);
    EXPECT_FLOAT_EQ(cloud.z, jumpedAt.z);
    EXPECT_FLOAT_EQ(cloud.y, 1000.0f);
    // One update takes a seventh of the frame off the timer: 1.0 - 0.1 / 7 is about 0.9857.
    EXPECT_NEAR(Level()->GetFlakTimer(), 1.0f - 0.1f / 7.0f, 1e-5f) << "the flak of the jump update";
    game.Frames(5);
    EXPECT_FLOAT_EQ(Level()->GetClouds()[0]->GetPosition()->z, jumpedAt.z);
}

TEST_F(WW2Level1Test, SixFarUpdatesInARowFailTheMissionFiveDoNot)
{
    Jump();
    ParachutePlayerControl* flight = Level()->GetFlightControl();
    // Puts the player 25 units to the side of the target before each update. The target is read
    // anew every time in case it moves, and the height is kept so that the descent goes on as
    // usual.
    auto far = [&](int updates) {
        for (int i = 0; i < updates; i++) {
            Vector3 target = Level()->GetTargetPosition();
            flight->SetPosition({target.x + 25.0f, flight->GetPosition()->y, target.z});
            game.Frames(1);
        }
    };
    far(5);
    EXPECT_EQ(recorder.Count("mission failed"), 0);
    Vector3 target = Level()->GetTargetPosition();
    // One update right at the target clears the count. If it did not, the next five far updates
    // would bring the total to ten and fail the mission.
    flight->SetPosition({target.x, flight->GetPosition()->y, target.z});
    game.Frames(1);
    far(5);
    EXPECT_EQ(recorder.Count("mission failed"), 0) << "the count starts again";
    far(1);
    EXPECT_EQ(recorder.Count("mission failed"), 1);
}

TEST_F(WW2Level1Test, TheArrowTurnsFromGreenToRedWithTheDistance)
{
    struct Case {
        float units;
        int red;
        int green;
    };
    // The expected values fit a square curve that is full at 10 units: for 5 units, (5 / 10)² *
    // 255 is 63.75, cut to 63, and green is the rest, 192. At 30 units the colour stays at full
    // red.
    for (const Case& c : {Case{0.0f, 0, 255}, Case{5.0f, 63, 192}, Case{10.0f, 255, 0}, Case{30.0f, 255, 0}}) {
        // Starting at -1, outside the range of a colour, shows up an output that was never
        // written.
        int red = -1;
        int green = -1;
        WW2Level1::ArrowColour(5.0f * c.units, red, green);
        EXPECT_EQ(red, c.red) << c.units;
        EXPECT_EQ(green, c.green) << c.units;
    }
}

TEST_F(WW2Level1Test, BelowTheCloudsTheGroundWorldTakesOverAndThePlayerLandsOnFoot)
{
    Jump();
    EnterGroundWorld();
    ParachutePlayerControl* flight = Level()->GetFlightControl();
    EXPECT_EQ(flight->GetFallSpeedIndex(), 1);
    EXPECT_NEAR(flight->GetPosition()->x, -43.938168f, 0.5f);
    EXPECT_NEAR(flight->GetPosition()->z, 66.642097f, 0.5f);
    EXPECT_EQ(recorder.Count("activate group 0"), 1);
    // The level and the renderer each hold a current world; after the change both have to name the
    // same one.
    EXPECT_EQ(RenderWare::Instance()->GetWorld(), Level()->GetCurrentWorld());
    Land();
    EXPECT_EQ(Player::Instance()->GetControl(), Level()->GetGroundControl());
    EXPECT_EQ(recorder.Count("message 105"), 1);
    // On the ground world's floor, walking.
    game.Frames(20);
    // A wide band around the floor: it catches a player who hangs in the air or has dropped
    // through the ground.
    EXPECT_LT(Level()->GetGroundControl()->GetPosition()->y, 8.0f);
    EXPECT_GT(Level()->GetGroundControl()->GetPosition()->y, -1.0f);
    Picture("level01_landed.png");
}

// Pixels of fire, bright yellow to orange, which the ground of the landing has none of.
int FirePixels(const gfx::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); y++) {
        for (int x = 0; x < image.GetWidth(); x++) {
            gfx::Rgba p = image.GetPixel(x, y);
            // Blue below green keeps white and grey out: (255, 160, 40) counts, (255, 255, 255)
            // does not.
            count += p.r > 220 && p.g > 120 && p.b < p.g ? 1 : 0;
        }
    }
    return count;
}

TEST_F(WW2Level1Test, AGrenadeThrownAfterTheLandingExplodesInView)
{
    Jump();
    EnterGroundWorld();
    Land();
    RECT client;
    GetClientRect(game.Window(), client);
    SyntheticMouseMove(game.Window(), client.right / 2, client.bottom / 2);
    // Finer steps from here on: 30 frames make one second, so the 40 frames after the key outlast
    // the weapon switch.
    game.SetFrameLength(1.0 / 30.0);
    game.Frames(30);
    game.Tap("5");
    game.Frames(40); // the switch takes a second
    CharacterPlayerControl* ground = Level()->GetGroundControl();
    ASSERT_NE(dynamic_cast<GrenadeWeapon*>(ground->GetWeapon()), nullptr) << "5 gives a grenade";
    // The landing leaves the view on the ground at the feet: the player looks up nearly level first.
    ground->SetAngles(0.15f, ground->GetHeading());
    game.Frames(2);
    // Taken once the view has settled, as the baseline for the fire pixels after the explosion.
    std::unique_ptr<gfx::Image> before = View();
    ASSERT_NE(before, nullptr);

    // Held a little, so that it flies some ten units ahead.
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(20);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    // A reference to the live list, so the loops below see the grenade appear and then vanish.
    const auto& grenades = ProjectileManager::Instance()->GetGrenades();
    // Up to 2 s for the throw, and below up to about 6.7 s for the grenade to go off.
    for (int frame = 0; frame < 60 && grenades.empty(); frame++)
        game.Frames(1);
    ASSERT_FALSE(grenades.empty()) << "thrown";
    for (int frame = 0; frame < 200 && !grenades.empty(); frame++)
        game.Frames(1);
    ASSERT_TRUE(grenades.empty()) << "gone off";
    game.Frames(3);
    EXPECT_FALSE(ExplosionManager::Instance()->GetEffects().empty());
    std::unique_ptr<gfx::Image> during = View();
    ASSERT_NE(during, nullptr);
    // Compared with the earlier picture, so that pixels of the scene that happen to match the fire
    // colours cancel out.
    EXPECT_GT(FirePixels(*during), FirePixels(*before) + 500) << "the fireball shows";
    Picture("level01_explosion.png");
}

TEST_F(WW2Level1Test, TakingTheLastSupplyDropAfterTheLandingCompletesTheMission)
{
    Jump();
    EnterGroundWorld();
    Land();
    game.Frames(2);
    std::vector<PowerUp*> drops;
    for (GameElement* element : Play()->GetElements())
        if (auto* drop = dynamic_cast<PowerUp*>(element))
            drops.push_back(drop);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(recorder.Count("mission completed"), 0) << "the drops lie there at the landing";
    for (PowerUp* drop : drops) {
        // One unit above the drop, close enough for the pickup to happen within three frames.
        Level()->GetGroundControl()->SetPosition(*drop->GetPosition() + Vector3(0.0f, 1.0f, 0.0f));
        game.Frames(3);
        EXPECT_FALSE(drop->IsActive());
    }
    game.Frames(2);
    EXPECT_EQ(recorder.Count("message 102"), 1);
    ASSERT_EQ(recorder.Count("mission completed"), 1);
    auto text = std::find(recorder.heard.begin(), recorder.heard.end(), "message 102");
    EXPECT_EQ(*(text + 1), "mission completed") << "the text first";
}

TEST_F(WW2Level1Test, ASavegameOfEachPhaseRestoresItsControlWorldAndPhase)
{
    struct Phase {
        const char* file;
        bool inAirplane;
        bool groundWorld;
        bool onGround;
        // Compared by address, so the level has to keep the same control objects through a restart
        // and a load.
        PlayerControl* control;
    };
    std::vector<Phase> phases;
    // Notes what the level reports at the moment of saving, so each load is compared with the real
    // state of its phase and not with fixed values.
    auto save = [&](const char* file) {
        ASSERT_TRUE(Play()->SaveGame(file));
        phases.push_back({file, Level()->IsInAirplane(), Level()->IsGroundWorldActive(), Level()->IsOnGround(),
                          Player::Instance()->GetControl()});
    };
    save("Savegames\\cabin.txt");
    Jump();
    save("Savegames\\sky.txt");
    EnterGroundWorld();
    save("Savegames\\ground.txt");
    Land();
    save("Savegames\\landed.txt");

    for (const Phase& phase : phases) {
        // Back to the cabin before each load, so that nothing left over from the previous phase
        // can make the checks pass.
        Level()->Restart();
        EXPECT_TRUE(Level()->IsInAirplane());
        ASSERT_TRUE(Play()->LoadGame(phase.file)) << phase.file;
        EXPECT_EQ(Level()->IsInAirplane(), phase.inAirplane) << phase.file;
        EXPECT_EQ(Level()->IsGroundWorldActive(), phase.groundWorld) << phase.file;
        EXPECT_EQ(Level()->IsOnGround(), phase.onGround) << phase.file;
        EXPECT_EQ(Player::Instance()->GetControl(), phase.control) << phase.file;
        EXPECT_EQ(RenderWare::Instance()->GetWorld(), Level()->GetCurrentWorld()) << phase.file;
        // A world change requested by the restart but carried out in the next update would replace
        // the loaded world here.
        game.Frames(1);
        EXPECT_EQ(RenderWare::Instance()->GetWorld(), Level()->GetCurrentWorld()) << "no pending sky switch";
    }
    std::string saved = game.Directory().ReadFile("Savegames/ground.txt");
    EXPECT_NE(saved.find("[WW2Level1] \"LevelLogic\""), std::string::npos);
    // The ground file is saved while the player still hangs under the parachute but the ground
    // world is already active, hence control 2 with world 1.
    EXPECT_NE(saved.find("\"playerControlIndex\" 2"), std::string::npos);
    EXPECT_NE(saved.find("\"worldIndex\" 1"), std::string::npos);
}

} // namespace
