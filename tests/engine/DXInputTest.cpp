/*
 * Starts and stops joystick input against virtual controllers, with faults injected into single
 * steps of the set-up. The tests attach controllers first, arm a fault, then call Init, and judge
 * the outcome by the joystick list, the error count and the log. Some failures stop Init, some are
 * logged while the controller is kept, and one passes without an error.
 */
#include "engine/DXInput.h"
#include "engine/JoystickInput.h"
#include "platform/joy/JoystickSeam.h"
#include "tests/engine/LogTest.h"

#include <string>

namespace
{

class DXInputTest : public LogTest
{
protected:
    // The input object is shared by all tests, so everything is undone here: input is shut down
    // while its controllers still exist, then unused faults and the controllers are removed.
    void TearDown() override
    {
        input->Exit();
        ClearJoystickFaults();
        DetachVirtualJoysticks();
        LogTest::TearDown();
    }

    DXInput* input = DXInput::Instance();
};

} // namespace

TEST_F(DXInputTest, NoControllerIsNoFailure)
{
    EXPECT_TRUE(input->Init(nullptr, nullptr));
    EXPECT_TRUE(input->GetJoysticks().empty());
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

TEST_F(DXInputTest, OnlyTheFirstControllerThatOpensIsTaken)
{
    ASSERT_GE(AttachVirtualJoystick(2, 4), 0);
    ASSERT_GE(AttachVirtualJoystick(3, 6), 0);
    ASSERT_GE(AttachVirtualJoystick(4, 8), 0);
    // The first controller fails to open, so the second is taken. Its 3 axes identify it, as the
    // others have 2 and 4. The third is not opened although it would work.
    InjectJoystickFault(JoystickFault::CreateDevice, 1);
    ASSERT_TRUE(input->Init(nullptr, nullptr));
    ASSERT_EQ(input->GetJoysticks().size(), 1u);
    EXPECT_EQ(input->GetJoysticks()[0]->GetCapabilities().axes, 3);
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
    EXPECT_TRUE(input->Exit());
    EXPECT_TRUE(input->GetJoysticks().empty());
}

TEST_F(DXInputTest, WithoutTheJoystickSystemInitFailsAndExitIsSafe)
{
    InjectJoystickFault(JoystickFault::CreateSystem, 1);
    EXPECT_FALSE(input->Init(nullptr, nullptr));
    EXPECT_NE(ReadLog().find("***ERROR: DirectInput8Create failed\n"), std::string::npos);
    // Exit must succeed after a failed Init, and again when there is nothing left to close.
    EXPECT_TRUE(input->Exit());
    EXPECT_TRUE(input->Exit());
}

TEST_F(DXInputTest, EachSetUpFailureIsLoggedAndTheControllerIsKept)
{
    const struct {
        JoystickFault fault;
        const char* error;
    } cases[] = {
        {JoystickFault::SetDataFormat, "joystick->SetDataFormat failed\n"},
        {JoystickFault::SetCooperativeLevel, "joystick->SetCooperativeLevel failed\n"},
        {JoystickFault::GetCapabilities, "joystick->GetCapabilities failed\n"},
        {JoystickFault::EnumObjects, "joystick->EnumObjects failed\n"},
    };
    ASSERT_GE(AttachVirtualJoystick(2, 4), 0);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.error);
        // Resets the log and the error count, so that the count of 1 below belongs to this fault
        // alone.
        Debug::Instance()->Init();
        InjectJoystickFault(test.fault, 1);
        EXPECT_TRUE(input->Init(nullptr, nullptr));
        EXPECT_EQ(input->GetJoysticks().size(), 1u);
        EXPECT_NE(ReadLog().find(std::string("***ERROR: ") + test.error), std::string::npos);
        EXPECT_EQ(Debug::Instance()->GetErrorCount(), 1);
        // Input has to be closed before the next round calls Init again on the same controller.
        input->Exit();
    }
}

TEST_F(DXInputTest, AFailingAxisRangeIsNotReported)
{
    ASSERT_GE(AttachVirtualJoystick(3, 4), 0);
    InjectJoystickFault(JoystickFault::SetAxisRange, 1);
    ASSERT_TRUE(input->Init(nullptr, nullptr));
    EXPECT_EQ(input->GetJoysticks().size(), 1u);
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}
