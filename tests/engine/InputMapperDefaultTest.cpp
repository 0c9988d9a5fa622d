/*
 * Feeds made-up input to the process-wide keyboard and mouse and reads it back by name through the
 * controller, where the default mapper is registered. Key events appear only after a frame step,
 * so the tests set the device, call Frame and then ask. The devices are shared by the whole
 * process, so a key left down would reach the next test. Names the mapper does not know are asked
 * of the mapper itself, because the controller turns the unknown marker into zero and a warning.
 */
#include "engine/InputMapperDefault.h"
#include "engine/InputController.h"
#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "tests/engine/LogTest.h"

#include <string>

namespace
{

constexpr int RETURN = 13;

// The default mapper registered first, as at start-up, over the process's keyboard and mouse.
class InputMapperDefaultTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        controller->RegisterInputMapper(&mapper);
        // Two frames let an event left over from earlier input appear and pass before the test
        // body starts.
        Frame();
        Frame();
    }

    void TearDown() override
    {
        // The mapper is a member of the fixture and dies with it, while the controller lives on
        // and would keep asking it.
        controller->UnregisterInputMapper(&mapper);
        LogTest::TearDown();
    }

    // The frame step's order: keyboard, mouse, then the listeners.
    void Frame()
    {
        keyboard->Update(0.02f);
        mouse->Update(0.02f);
        controller->Update(0.02f);
    }

    float Value(const char* name) { return controller->GetValue(name); }

    InputController* controller = InputController::Instance();
    KeyboardInput* keyboard = KeyboardInput::Instance();
    MouseInput* mouse = MouseInput::Instance();
    InputMapperDefault mapper;
};

} // namespace

TEST_F(InputMapperDefaultTest, MouseChannels)
{
    // Gives the position the deltas are measured from: 103 - 100 = 3 and 196 - 200 = -4.
    mouse->Set(100, 200, 0);
    Frame();
    mouse->Set(103, 196, MouseInput::BUTTON_MIDDLE | MouseInput::BUTTON_RIGHT);
    Frame();

    struct Case {
        const char* name;
        float value;
    };
    // A button reads as its bit, not as 1: middle 16, right 2, and 18 for both together.
    const Case cases[] = {
        {"mouse pos x", 103},  {"mouse pos y", 196},   {"mouse delta x", 3},  {"mouse delta y", -4},
        {"mouse button l", 0}, {"mouse button m", 16}, {"mouse button r", 2}, {"mouse buttons", 18},
        {"mouse event l", 0},  {"mouse event m", 16},  {"mouse event r", 2},  {"mouse events", 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.name), c.value) << c.name;

    // Held, the buttons stay without events; the left one is 1.
    mouse->Set(-1, -1, MouseInput::BUTTON_MIDDLE | MouseInput::BUTTON_RIGHT | MouseInput::BUTTON_LEFT);
    Frame();
    EXPECT_EQ(Value("mouse button l"), 1);
    // Only the left button is new in this frame, so the events are 1 and not 1 + 2 + 16 = 19.
    EXPECT_EQ(Value("mouse events"), 1);
    EXPECT_EQ(Value("mouse event m"), 0);
    EXPECT_EQ(Debug::Instance()->GetWarningCount(), 0);
}

TEST_F(InputMapperDefaultTest, ReturnGivesOneKeyEventAndIsPressedWhileHeld)
{
    keyboard->KeyDown(RETURN);
    EXPECT_EQ(Value("key event 13"), 0);
    Frame();
    EXPECT_EQ(Value("key event 13"), 1);
    EXPECT_EQ(Value("key pressed 13"), 1);
    EXPECT_EQ(Value("key event 27"), 0);

    for (int frame = 0; frame < 3; ++frame) {
        // Another KeyDown without a KeyUp between, as auto-repeat sends it, must not make a second
        // event.
        keyboard->KeyDown(RETURN);
        Frame();
        EXPECT_EQ(Value("key event 13"), 0);
        EXPECT_EQ(Value("key pressed 13"), 1);
    }
    keyboard->KeyUp(RETURN);
    Frame();
    EXPECT_EQ(Value("key pressed 13"), 0);
}

TEST_F(InputMapperDefaultTest, NamesWithoutAKeyCodeReadZeroAndOthersAreLeftToLaterMappers)
{
    // Key 0 is held so that a name whose missing number was taken for code 0 would read 1 and fail
    // the checks below.
    keyboard->KeyDown(0);
    Frame();
    EXPECT_EQ(mapper.GetValue("key event"), 0);
    EXPECT_EQ(mapper.GetValue("key pressed x"), 0);
    // Starting with "key event" is enough for the mapper to claim the name, so it gives zero and
    // not the unknown marker.
    EXPECT_EQ(mapper.GetValue("key eventually 5"), 0);
    EXPECT_EQ(mapper.GetValue("fire"), InputMapper::UNKNOWN_VALUE);
    EXPECT_EQ(mapper.GetValue("Mouse pos x"), InputMapper::UNKNOWN_VALUE);
    EXPECT_EQ(mapper.GetValue("mouse pos"), InputMapper::UNKNOWN_VALUE);
    keyboard->KeyUp(0);
    Frame();

    EXPECT_EQ(Value("fire"), 0);
    EXPECT_EQ(ReadLog(), "***WARNING: InputController: have no mapping for fire\n");
}

TEST_F(InputMapperDefaultTest, TheMouseIsTheOnlyDevice)
{
    EXPECT_TRUE(controller->StartMapping("mouse"));
    EXPECT_TRUE(mouse->IsCaptured());
    EXPECT_TRUE(controller->StopMapping("mouse"));
    EXPECT_FALSE(mouse->IsCaptured());

    EXPECT_FALSE(mapper.StartMapping("keyboard"));
    // Device names are compared with their case. Asking the mapper directly logs nothing, so only
    // the joystick line is in the log.
    EXPECT_FALSE(mapper.StopMapping("Mouse"));
    EXPECT_FALSE(controller->StartMapping("joystick"));
    EXPECT_EQ(ReadLog(), "***WARNING: InputController: could not start mapping for joystick\n");
}
