/*
 * Exercises the parachute control directly, without a physics world: OnInput turns and moves it
 * across the ground, Update makes it sink, and ApplyCamera places the view. The keys come from a
 * mapper registered with the shared InputController for the length of each test. Settings and
 * state are checked by writing them to a text file and reading that file into a second control.
 */
#include "game/ParachutePlayerControl.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/InputController.h"
#include "engine/InputMapper.h"
#include "engine/MessageServer.h"
#include "physics/Raycaster.h"
#include "platform/gfx/Frame.h"
#include "render/Frame.h"
#include "tests/engine/LogTest.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{

// Answers the named actions it is given, and nothing else.
class HeldKeys : public InputMapper
{
public:
    bool StartMapping(const char* /*device*/) override { return true; }
    bool StopMapping(const char* /*device*/) override { return true; }
    float GetValue(const char* name) override
    {
        auto it = values.find(name);
        // UNKNOWN_VALUE says that this mapper does not know the name, which is different from a
        // known action at 0.
        return it == values.end() ? UNKNOWN_VALUE : it->second;
    }

    std::map<std::string, float> values;
};

class ParachutePlayerControlTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        InputController::Instance()->RegisterInputMapper(&keys);
    }

    void TearDown() override
    {
        // The controller was given the address of a fixture member, so it is withdrawn before the
        // fixture is destroyed.
        InputController::Instance()->UnregisterInputMapper(&keys);
        LogTest::TearDown();
    }

    std::string Write(ParachutePlayerControl& control)
    {
        File* file = FileSystem::Instance()->OpenWriteText("control.txt");
        AsciiSerializer serializer(file, true);
        control.Serialize(&serializer, "Player Control Flight");
        // The file is closed before it is read back, so that everything written has reached it.
        FileSystem::Instance()->Close(file);
        std::ifstream written("control.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(written), {});
    }

    void Read(const std::string& text, ParachutePlayerControl& control)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next line opens the file.
        std::ofstream("control.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("control.txt");
        AsciiSerializer serializer(file, false);
        control.Serialize(&serializer, "Player Control Flight");
        FileSystem::Instance()->Close(file);
    }

    HeldKeys keys;
};

// Opposite keys do not cancel out: backward beats forward and left beats right. With the heading
// along +z, strafing right moves towards -x.
TEST_F(ParachutePlayerControlTest, MovementFollowsTheKeysAndTheHeading)
{
    struct Case {
        std::map<std::string, float> held;
        float dx;
        float dz;
    };
    // One second at move speed 20; a look x of -314.159 turns the heading by +90 degrees in the same call.
    const Case cases[] = {
        {{{"move forward", 1}}, 0.0f, 20.0f},
        {{{"move backward", 1}}, 0.0f, -20.0f},
        {{{"move forward", 1}, {"move backward", 1}}, 0.0f, -20.0f},
        {{{"strafe right", 1}}, -20.0f, 0.0f},
        {{{"strafe left", 1}}, 20.0f, 0.0f},
        {{{"strafe left", 1}, {"strafe right", 1}}, 20.0f, 0.0f},
        {{{"move forward", 1}, {"look x", -314.159f}}, 20.0f, 0.0f},
        {{}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new control for each case, so the heading turned by the look case does not carry over
        // into the next. There the turn comes before the move: -314.159 becomes +1.5708 rad, a
        // factor of -0.005, and forward then leads along +x.
        ParachutePlayerControl control;
        keys.values = c.held;
        Vector3 before = *control.GetPosition();
        EXPECT_TRUE(control.OnInput(1.0f));
        EXPECT_NEAR(control.GetPosition()->x - before.x, c.dx, 1e-3f);
        EXPECT_NEAR(control.GetPosition()->z - before.z, c.dz, 1e-3f);
        EXPECT_EQ(control.GetPosition()->y, before.y) << "input moves only across the ground";
    }
}

TEST_F(ParachutePlayerControlTest, ALockedControlIgnoresInputButKeepsSinking)
{
    ParachutePlayerControl control;
    // The start height of a control that has read no settings.
    EXPECT_NEAR(control.GetPosition()->y, 1164.0924f, 1e-3f);
    control.locked = true;
    keys.values = {{"move forward", 1}, {"look x", 50}};
    Vector3 before = *control.GetPosition();
    control.OnInput(1.0f);
    EXPECT_EQ(control.GetPosition()->z, before.z);
    EXPECT_EQ(control.GetAngleY(), 0.0f);
    control.Update(0.5f);
    // Half a second at the default fall speed of 20 is 10 down; the lock holds back the input, not
    // the fall.
    EXPECT_NEAR(control.GetPosition()->y, before.y - 10.0f, 1e-3f);
    control.Reset();
    EXPECT_FALSE(control.locked);
}

TEST_F(ParachutePlayerControlTest, TheGroundWorldSinksAtTheSecondSpeedFromTheSettings)
{
    ParachutePlayerControl control;
    std::string text = Write(control);
    size_t second = text.find("\"Fall Speed2\"");
    // The closing quote in the search text keeps it from matching "Fall Speed2".
    size_t first = text.find("\"Fall Speed\"");
    ASSERT_NE(second, std::string::npos);
    // Also proves that the first key was found, because npos is the largest possible value and
    // could not be less than second.
    ASSERT_LT(first, second);
    EXPECT_LT(second, text.find("\"Move Speed\""));
    // The later key is replaced first: changing the earlier one could alter its length and make
    // the offset in second wrong.
    text.replace(second, text.find('\n', second) - second, "\"Fall Speed2\" 4.0");
    text.replace(first, text.find('\n', first) - first, "\"Fall Speed\" 100.0");
    ParachutePlayerControl read;
    Read(text, read);

    float y = read.GetPosition()->y;
    read.Update(1.0f);
    EXPECT_NEAR(read.GetPosition()->y, y - 100.0f, 1e-3f);
    read.SetFallSpeedIndex(1);
    read.Update(1.0f);
    // 100 from the first second at index 0 and 4 more at index 1 make 104 below the start.
    EXPECT_NEAR(read.GetPosition()->y, y - 104.0f, 1e-3f);
    // Without the key the second speed is that of the sky.
    read.SetFallSpeedIndex(0);
    ParachutePlayerControl plain;
    plain.SetFallSpeedIndex(1);
    plain.Update(1.0f);
    EXPECT_NEAR(plain.GetPosition()->y, 1164.0924f - 20.0f, 1e-3f);
}

TEST_F(ParachutePlayerControlTest, TheCameraLooksEightyDegreesDownWhateverThePitch)
{
    ParachutePlayerControl control;
    keys.values = {{"look y", 100000}};
    control.OnInput(1.0f);
    EXPECT_NEAR(control.GetAngleX(), 80.0f * 3.1415925f / 180.0f, 1e-5f) << "clamped";
    // Leaves the pitch at its upper limit and the heading off zero, so that ApplyCamera has both
    // to override.
    keys.values = {{"look y", -100000}, {"look x", 3000}};
    control.OnInput(1.0f);
    EXPECT_NEAR(control.GetAngleX(), -20.0f * 3.1415925f / 180.0f, 1e-5f) << "clamped";
    EXPECT_NE(control.GetAngleY(), 0.0f);

    // The wrapper holds a pointer to this frame, so the placement can be read from it after the
    // call.
    gfx::Frame kitFrame;
    Frame frame(&kitFrame);
    control.ApplyCamera(frame);
    // ApplyCamera changes the control as well as the frame: the pitch goes from -20 to 80 degrees
    // and the heading returns to 0.
    EXPECT_NEAR(control.GetAngleX(), 80.0f * 3.1415925f / 180.0f, 1e-5f);
    EXPECT_EQ(control.GetAngleY(), 0.0f);
    // The view axis (the frame's +z) points almost straight down, heading +z.
    const gfx::Matrix& placed = kitFrame.GetModelling();
    // The sine of 80 degrees is about 0.985, so the view axis drops by nearly its whole length and
    // keeps about 0.174 along +z.
    EXPECT_NEAR(placed.at.y, -std::sin(80.0f * 3.1415925f / 180.0f), 1e-4f);
    EXPECT_NEAR(placed.at.x, 0.0f, 1e-5f);
    EXPECT_GT(placed.at.z, 0.0f);
    EXPECT_NEAR(placed.pos.y, control.GetPosition()->y, 1e-3f);
}

TEST_F(ParachutePlayerControlTest, NothingHitsOrHurtsTheParachutist)
{
    ParachutePlayerControl control;
    Vector3 at = *control.GetPosition();
    RaycastResult hit;
    // The segment runs straight through the control's own position, where a test against a body
    // would report a hit.
    EXPECT_FALSE(control.HitTest(at - Vector3(0, 0, 5), at + Vector3(0, 0, 5), &hit));
    // The data is null, so the control must answer these messages without reading it.
    for (const char* message : {"damage", "bullet hit"})
        EXPECT_EQ(control.OnMessage(MessageServer::Instance()->GetMessageId(message), nullptr), 0);
    EXPECT_EQ(control.GetPosition()->y, at.y);
}

TEST_F(ParachutePlayerControlTest, TheStateRoundTripsWithTheFallSpeedIndex)
{
    ParachutePlayerControl control;
    control.SetFallSpeedIndex(1);
    // Neither value is the default: a new control starts at index 0 and height 1164.0924, so a
    // read that did nothing would fail the checks.
    control.SetPosition({1.0f, 900.0f, 2.0f});
    File* file = FileSystem::Instance()->OpenWriteText("state.txt");
    AsciiSerializer writer(file, true);
    control.SerializeState(&writer, "PlayerControl");
    FileSystem::Instance()->Close(file);

    ParachutePlayerControl read;
    file = FileSystem::Instance()->OpenReadText("state.txt");
    AsciiSerializer reader(file, false);
    read.SerializeState(&reader, "PlayerControl");
    FileSystem::Instance()->Close(file);
    EXPECT_EQ(read.GetFallSpeedIndex(), 1);
    EXPECT_EQ(read.GetPosition()->x, 1.0f);
    EXPECT_EQ(read.GetPosition()->y, 900.0f);
}

} // namespace
