/*
 * Lets the player sink at one of two speeds while input turns him and shifts him sideways. Update
 * changes the height alone and OnInput the x and z alone, so the two share the position without
 * disturbing each other. The start pose is kept apart from the current one, and Reset copies it
 * over after construction, after reading the settings and before reading a savegame.
 */
#include "game/ParachutePlayerControl.h"

#include "engine/InputController.h"
#include "engine/Serializer.h"
#include "engine/WW2Parameters.h"
#include "render/Frame.h"

#include <algorithm>
#include <cmath>

namespace
{

// The control's own rounding of pi, for its angles in degrees.
constexpr float PARACHUTE_PI = 3.1415925f;
constexpr float LOWEST_PITCH = -20.0f * PARACHUTE_PI / 180.0f;
constexpr float HIGHEST_PITCH = 80.0f * PARACHUTE_PI / 180.0f;
// The same angle as the highest pitch, so the camera's view lies on the edge of the range that
// OnInput allows.
constexpr float VIEW_PITCH = 80.0f * PARACHUTE_PI / 180.0f;
constexpr float LOOK_SCALE = 0.01f;

// +1 for the first action, -1 for the second; the second wins when both are held.
float Axis(InputController* input, const char* plus, const char* minus)
{
    if (input->GetValue(minus) != 0.0f)
        return -1.0f;
    return input->GetValue(plus) != 0.0f ? 1.0f : 0.0f;
}

} // namespace

ParachutePlayerControl::ParachutePlayerControl() : invertMouse(WW2Parameters::Instance()->invertMouse)
{
    startPosition = {104.11674f, 1164.0924f, 585.87775f};
    startRotation = Quaternion();
    Reset();
}

void ParachutePlayerControl::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Parachute Player Control", name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Value("Position", &position);
    serializer->Value("Rotation", &rotation);
    serializer->Value("Angle X", &angleX);
    serializer->Value("Angle Y", &angleY);
    serializer->Value("Rotation Speed X", &rotationSpeedX);
    serializer->Value("Rotation Speed Y", &rotationSpeedY);
    serializer->Value("Fall Speed", &fallSpeed);
    serializer->Value("Fall Speed2", &fallSpeed2);
    serializer->Value("Move Speed", &moveSpeed);
    serializer->EndSection();
    // Done after the section, so that a start pose just read takes effect; it also replaces the
    // current position and rotation read above.
    if (serializer->IsReading())
        Reset();
}

bool ParachutePlayerControl::Activate()
{
    return ActivateInput();
}

bool ParachutePlayerControl::Deactivate()
{
    return DeactivateInput();
}

void ParachutePlayerControl::Reset()
{
    position = startPosition;
    rotation = startRotation;
    // Index 0 falls at fallSpeed and any other value at fallSpeed2. The look angles are not
    // touched by a reset.
    fallSpeedIndex = 0;
    locked = false;
}

void ParachutePlayerControl::Update(float dt)
{
    position.y -= dt * (fallSpeedIndex == 0 ? fallSpeed : fallSpeed2);
}

void ParachutePlayerControl::ApplyCamera(Frame& cameraFrame)
{
    // The angles are overwritten with a steep fixed view on every call, so a turn made in OnInput
    // lasts until the camera is next placed.
    angleX = VIEW_PITCH;
    angleY = 0.0f;
    cameraFrame.SetAxisRotation(VECTOR3_X, angleX);
    cameraFrame.Rotate(VECTOR3_Y, angleY, gfx::Combine::Postcat);
    cameraFrame.Translate(position, gfx::Combine::Postcat);
}

bool ParachutePlayerControl::HitTest(const Vector3& /*from*/, const Vector3& /*to*/, RaycastResult* /*out*/)
{
    return false;
}

void ParachutePlayerControl::SerializeState(Serializer* serializer, const char* name)
{
    // Reset has to come before the values are read, or it would overwrite the loaded position. It
    // also clears the lock, which is not among the saved values.
    if (serializer->IsReading())
        Reset();
    serializer->BeginSection("ParachutePlayerControl", name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("angleX", &angleX);
    serializer->Value("angleY", &angleY);
    serializer->Value("fallSpeedIndex", &fallSpeedIndex);
    serializer->EndSection();
}

bool ParachutePlayerControl::OnInput(float dt)
{
    // A locked control still reports the input as handled; the fall goes on, since Update does not
    // look at the lock.
    if (locked)
        return true;
    InputController* input = InputController::Instance();
    float lookX = input->GetValue("look x");
    float lookY = input->GetValue("look y");
    // The division cancels the dt in the turns below, so the frame time drops out: a look x of 10
    // at a rotation speed of 2 turns 0.2 radians at any nonzero dt. With a zero dt there is no
    // turn at all.
    if (dt != 0.0f) {
        lookX = lookX / dt * LOOK_SCALE;
        lookY = lookY / dt * LOOK_SCALE;
    }
    angleY -= lookX * rotationSpeedY * dt;
    float pitch = lookY * rotationSpeedX * dt;
    angleX = std::clamp(angleX + (invertMouse ? -pitch : pitch), LOWEST_PITCH, HIGHEST_PITCH);

    float forward = Axis(input, "move forward", "move backward");
    float right = Axis(input, "strafe right", "strafe left");
    float step = moveSpeed * dt;
    float s = std::sin(angleY);
    float c = std::cos(angleY);
    // The step uses the angle just turned. At angle 0, forward is +z and right is -x; at 90
    // degrees, forward is +x and right is +z. Pitch plays no part, so looking down does not slow
    // the movement.
    position.x += forward * step * s - right * step * c;
    position.z += forward * step * c + right * step * s;
    return true;
}

intptr_t ParachutePlayerControl::OnMessage(int /*message*/, const void* /*data*/)
{
    return 0;
}
