/*
 * Drives the free camera with simulated mouse frames and the driver camera with a moving target,
 * then checks where each puts the view. Mouse input passes through the real singletons to a mapper
 * registered by the fixture, and reaches a control between its Activate and Deactivate. A control
 * keeps its own position and angles; Apply writes them to a frame, which the tests read as a
 * matrix or see through the primary camera as a drawn marker. Expected values follow from pixels
 * moved, speed and the fixed time step.
 */
#include "engine/Factories.h"
#include "engine/InputController.h"
#include "engine/InputMapperDefault.h"
#include "engine/MathConstants.h"
#include "engine/MouseInput.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Immediate.h"
#include "render/DriverCameraControl.h"
#include "render/Frame.h"
#include "render/FreeCameraControl.h"
#include "render/PrimaryCamera.h"
#include "render/RenderObjectsList.h"
#include "tests/render/RenderTestSupport.h"

#include <cmath>
#include <memory>

namespace
{

constexpr float DT = 0.02f;

// The mouse as the frame step feeds it: the window procedure's record, then the frame's update and dispatch.
class CameraControlTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        InputController::Instance()->RegisterInputMapper(&mapper);
        // Two frames at the same spot leave no movement between them, so a test starts from rest
        // at (100, 100).
        Move(100, 100, 0);
        Move(100, 100, 0);
    }

    void TearDown() override
    {
        // The controller is a singleton that outlives this fixture, while the mapper is a member;
        // left registered, it would be a dangling pointer in the next test.
        InputController::Instance()->UnregisterInputMapper(&mapper);
        RenderTest::TearDown();
    }

    // One frame in which the mouse is at (x, y) with the buttons held.
    void Move(int x, int y, int buttons)
    {
        MouseInput::Instance()->Set(x, y, buttons);
        MouseInput::Instance()->Update(DT);
        InputController::Instance()->Update(DT);
    }

    // A red square of half size 0.3 facing the camera, centred at (x, 0, z).
    void DrawMarker(float x, float z)
    {
        gfx::Vertex3D corners[4];
        const float xs[4] = {-0.3f, 0.3f, 0.3f, -0.3f};
        const float ys[4] = {0.3f, 0.3f, -0.3f, -0.3f};
        for (int i = 0; i < 4; ++i) {
            corners[i].position = {x + xs[i], ys[i], z};
            corners[i].colour = 0xffff0000;
        }
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        BeginFrame();
        ASSERT_TRUE(gfx::Im3D::Transform(corners, 4, nullptr, 0));
        EXPECT_TRUE(gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, triangles, 6));
        EXPECT_TRUE(gfx::Im3D::End());
        EndFrame();
    }

    InputMapperDefault mapper;
};

// Makes a control by its registered name. The cast gives null when the name yields another type,
// so a test that checks for null checks the type too.
template <class Control> std::unique_ptr<Control> Make(const char* name)
{
    return std::unique_ptr<Control>(dynamic_cast<Control*>(CameraControlFactory::Instance()->Create(name)));
}

TEST_F(CameraControlTest, TheRegistryMakesBothControlsWithTheirDefaults)
{
    std::unique_ptr<FreeCameraControl> free = Make<FreeCameraControl>("FreeCameraControl");
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetPosition()->y, 2.0f);
    EXPECT_EQ(free->angleX, 0.0f);
    EXPECT_EQ(free->angleY, 0.0f);
    EXPECT_EQ(free->moveSpeed, 100.0f);
    EXPECT_EQ(free->rotationSpeed, 0.5f);
    EXPECT_NE(Make<DriverCameraControl>("DriverCameraControl"), nullptr);
}

TEST_F(CameraControlTest, FreeCameraMovesWithTheRightButtonAndTurnsWithTheLeft)
{
    struct Case {
        int buttons;
        int dx;
        int dy;
        Vector3 position;
        float angleX;
        float angleY;
    };
    const int left = MouseInput::BUTTON_LEFT;
    const int right = MouseInput::BUTTON_RIGHT;
    // Moving 10 pixels down at speed 100 for 0.02 s flies 20 units backwards; the right button wins.
    const Case cases[] = {
        {right, 0, 10, {0.0f, 2.0f, -20.0f}, 0.0f, 0.0f},
        {left | right, 7, 10, {0.0f, 2.0f, -20.0f}, 0.0f, 0.0f},
        {left, 10, -20, {0.0f, 2.0f, 0.0f}, -0.2f, -0.1f},
        {0, 10, 10, {0.0f, 2.0f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& test : cases) {
        // A new control for each case, so that no angle or position carries over.
        FreeCameraControl control;
        // The button goes down at the starting point before the control is active, which leaves
        // the next Move as the only one it sees.
        Move(100, 100, test.buttons);
        control.Activate();
        Move(100 + test.dx, 100 + test.dy, test.buttons);
        // Must come before the mouse goes back to (100, 100), or the way back would cancel the
        // movement under test.
        control.Deactivate();
        Move(100, 100, 0);
        EXPECT_NEAR(control.GetPosition()->z, test.position.z, 1e-4f) << test.buttons;
        EXPECT_NEAR(control.GetPosition()->y, test.position.y, 1e-4f) << test.buttons;
        // For the left button, 20 pixels up give -20 * 0.5 * 0.02 = -0.2 about x, and 10 pixels
        // right give -0.1 about y.
        EXPECT_NEAR(control.angleX, test.angleX, 1e-5f) << test.buttons;
        EXPECT_NEAR(control.angleY, test.angleY, 1e-5f) << test.buttons;
    }
}

TEST_F(CameraControlTest, MouseRightTurnsTheViewRight)
{
    FreeCameraControl control;
    // The default height of 2 would look over the marker, which is drawn at height 0; from the
    // origin it falls on the middle row.
    control.GetPosition()->Set(0.0f, 0.0f, 0.0f);
    Frame frame(camera->GetFrame());
    control.Apply(frame);
    // World -x lies on the right of a camera looking along +z.
    DrawMarker(-2.0f, 5.0f);
    // 2 units aside at a distance of 5 is 16 pixels, so the marker is centred on column 32 + 16 =
    // 48.
    EXPECT_TRUE(Near(Probe(48, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(32, 32), {0, 0, 0, 255}));

    // Turn towards it: 38 pixels right at rotation speed 0.5 for 0.02 s is 0.38 radians, about atan(2 / 5).
    control.Activate();
    // Presses the button without moving, so the turn comes from the next Move alone.
    Move(100, 100, MouseInput::BUTTON_LEFT);
    Move(138, 100, MouseInput::BUTTON_LEFT);
    control.Deactivate();
    // The mouse has turned only the control; the camera's frame follows when it is applied again.
    control.Apply(frame);
    DrawMarker(-2.0f, 5.0f);
    EXPECT_TRUE(Near(Probe(32, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(48, 32), {0, 0, 0, 255}));
}

TEST_F(CameraControlTest, FreeCameraPlacesTheFrame)
{
    FreeCameraControl control;
    control.angleY = HALF_PI;
    control.GetPosition()->Set(1.0f, 2.0f, 3.0f);
    gfx::Frame kitFrame;
    // A placement left from before, which Apply has to replace: adding to it would give x = 10
    // instead of 1.
    kitFrame.Translate({9.0f, 9.0f, 9.0f}, gfx::Combine::Replace);
    Frame frame(&kitFrame);
    control.Apply(frame);
    const gfx::Matrix& matrix = kitFrame.GetModelling();
    EXPECT_NEAR(matrix.pos.x, 1.0f, 1e-5f);
    EXPECT_NEAR(matrix.pos.z, 3.0f, 1e-5f);
    // A quarter turn about y takes the view direction from +z to +x.
    EXPECT_NEAR(matrix.at.x, 1.0f, 1e-5f);
}

TEST_F(CameraControlTest, DriverCameraSnapsOnItsFirstPlacementAndThenSmooths)
{
    RenderObjectsList car;
    car.SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    car.SetRotation(Quaternion(HALF_PI, VECTOR3_Y));
    DriverCameraControl control;
    // The control keeps the pointer and reads the car at each placement, so moving the car below
    // needs no new SetTarget. The car must outlive that use.
    control.SetTarget(&car);
    control.Activate();
    gfx::Frame kitFrame;
    Frame frame(&kitFrame);

    control.Apply(frame);
    // The offset (0, 5, -15) turned a quarter about y is (-15, 5, 0).
    const gfx::Matrix& matrix = kitFrame.GetModelling();
    // The car's 10 plus the turned offset of -15. A smoothed first step would have stopped short
    // of it.
    EXPECT_NEAR(matrix.pos.x, -5.0f, 1e-4f);
    EXPECT_NEAR(matrix.pos.y, 5.0f, 1e-4f);
    EXPECT_NEAR(matrix.pos.z, 0.0f, 1e-4f);
    EXPECT_NEAR(matrix.at.x, 1.0f, 1e-4f);

    // Half of the remaining distance per placement.
    car.SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    control.Apply(frame);
    // The control's own position follows the car, without the offset: halfway from 10 to 20 is 15.
    // The camera's frame lies 15 behind that.
    EXPECT_NEAR(control.GetPosition()->x, 15.0f, 1e-4f);
    control.Deactivate();
}

} // namespace
