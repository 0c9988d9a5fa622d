/*
 * Drives the joystick layer without hardware: a test attaches virtual controllers, creates a
 * JoystickSystem, opens a device through its enumeration and checks the set-up calls on it.
 * Injected faults make a chosen call fail a given number of times. Controllers and faults are set
 * through free functions and outlive the system object, so the fixture clears both after each
 * test.
 */
#include "platform/joy/Joystick.h"
#include "platform/joy/JoystickSeam.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class JoystickTest : public testing::Test
{
protected:
    void TearDown() override
    {
        ClearJoystickFaults();
        DetachVirtualJoysticks();
    }

    // Opens the first controller that can be opened, as start-up does.
    static std::unique_ptr<JoystickDevice> OpenFirst(JoystickSystem& system, int& tried)
    {
        std::unique_ptr<JoystickDevice> device;
        tried = 0;
        // Answering true asks for the next controller, so one that fails to open (a null device)
        // does not end the search. Failed attempts count in tried as well.
        system.EnumDevices([&](const JoystickInstance& instance) {
            ++tried;
            device.reset(system.CreateDevice(instance));
            return !device;
        });
        return device;
    }
};

TEST_F(JoystickTest, NoControllerIsAnEmptyList)
{
    std::unique_ptr<JoystickSystem> system(JoystickSystem::Create());
    ASSERT_TRUE(system);
    int tried = 0;
    EXPECT_FALSE(OpenFirst(*system, tried));
    EXPECT_EQ(tried, 0);
}

TEST_F(JoystickTest, TheFirstControllerThatOpensIsTaken)
{
    ASSERT_GE(AttachVirtualJoystick(2, 4), 0);
    ASSERT_GE(AttachVirtualJoystick(3, 4), 0);
    std::unique_ptr<JoystickSystem> system(JoystickSystem::Create());
    ASSERT_TRUE(system);
    // The count of 1 spends the fault on the two-axis controller, so the second attempt opens the
    // other: tried is 2 and axes is 3.
    InjectJoystickFault(JoystickFault::CreateDevice, 1);
    int tried = 0;
    std::unique_ptr<JoystickDevice> device = OpenFirst(*system, tried);
    ASSERT_TRUE(device);
    EXPECT_EQ(tried, 2);
    JoystickCapabilities capabilities;
    ASSERT_TRUE(device->GetCapabilities(capabilities));
    EXPECT_EQ(capabilities.axes, 3);
}

TEST_F(JoystickTest, SetUpRunsAndEachStepCanBeMadeToFail)
{
    ASSERT_GE(AttachVirtualJoystick(2, 1), 0);
    std::unique_ptr<JoystickSystem> system(JoystickSystem::Create());
    int tried = 0;
    std::unique_ptr<JoystickDevice> device = OpenFirst(*system, tried);
    ASSERT_TRUE(device);

    EXPECT_TRUE(device->SetDataFormat());
    EXPECT_TRUE(device->SetCooperativeLevel(nullptr, JOYSTICK_EXCLUSIVE | JOYSTICK_BACKGROUND));
    // The two flags contradict each other, so the pair must be refused.
    EXPECT_FALSE(device->SetCooperativeLevel(nullptr, JOYSTICK_EXCLUSIVE | JOYSTICK_NONEXCLUSIVE));
    JoystickCapabilities capabilities;
    EXPECT_TRUE(device->GetCapabilities(capabilities));
    int axes = 0;
    int others = 0;
    EXPECT_TRUE(device->EnumObjects([&](const JoystickObject& object) {
        if (!object.isAxis) {
            ++others;
            return true;
        }
        ++axes;
        // The result doubles as the answer to the enumeration, which goes on while ranges are
        // accepted.
        return device->SetAxisRange(object.id, -1000, 1000);
    }));
    EXPECT_EQ(axes, 2);
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(device->Acquire());

    InjectJoystickFault(JoystickFault::SetDataFormat, 1);
    InjectJoystickFault(JoystickFault::SetCooperativeLevel, 1);
    InjectJoystickFault(JoystickFault::GetCapabilities, 1);
    InjectJoystickFault(JoystickFault::EnumObjects, 1);
    InjectJoystickFault(JoystickFault::SetAxisRange, 1);
    // The same calls succeeded above before Acquire, so with the device released again their
    // failure below comes from the faults.
    device->Unacquire();
    EXPECT_FALSE(device->SetDataFormat());
    EXPECT_FALSE(device->SetCooperativeLevel(nullptr, JOYSTICK_EXCLUSIVE | JOYSTICK_BACKGROUND));
    EXPECT_FALSE(device->GetCapabilities(capabilities));
    EXPECT_FALSE(device->EnumObjects([](const JoystickObject&) { return true; }));
    EXPECT_FALSE(device->SetAxisRange(0, -1000, 1000));
    EXPECT_TRUE(device->SetAxisRange(0, -1000, 1000)) << "a fault is used up";
}

TEST_F(JoystickTest, SystemCreationCanBeMadeToFail)
{
    InjectJoystickFault(JoystickFault::CreateSystem, 1);
    EXPECT_EQ(JoystickSystem::Create(), nullptr);
    std::unique_ptr<JoystickSystem> system(JoystickSystem::Create());
    EXPECT_TRUE(system);
}

} // namespace
