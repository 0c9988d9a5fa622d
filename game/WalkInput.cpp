/*
 * Reads the movement actions from the shared input controller and turns them into a direction per
 * axis and a distance per frame.
 */
#include "game/WalkInput.h"

#include "engine/InputController.h"

#include <cmath>

namespace
{

constexpr float WALK_RATE = 5.0f;

} // namespace

float InputAxis(const char* plus, const char* minus)
{
    InputController* input = InputController::Instance();
    float value = 0.0f;
    if (input->GetValue(plus) != 0.0f)
        value = 1.0f;
    if (input->GetValue(minus) != 0.0f)
        value = -1.0f;
    return value;
}

float WalkStep(float dt)
{
    float rate = InputController::Instance()->GetValue("run") != 0.0f ? WALK_RATE * 2.0f : WALK_RATE;
    float forward = InputAxis("move forward", "move backward") * dt * rate;
    float sideways = InputAxis("strafe left", "strafe right") * dt * rate;
    float step = std::sqrt(forward * forward + sideways * sideways);
    // Walking diagonally with dt 0.02, each axis gives 0.1 and the root 0.141; the division brings
    // it back to 0.1.
    return forward != 0.0f && sideways != 0.0f ? step / std::sqrt(2.0f) : step;
}
