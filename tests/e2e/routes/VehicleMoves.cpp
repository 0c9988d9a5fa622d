#include "tests/e2e/routes/VehicleMoves.h"

#include "engine/Vector3.h"
#include "game/Kuebelwagen.h"
#include "physics/Vehicle.h"
#include "platform/os/SyntheticInput.h"
#include "tests/e2e/PlayDriver.h"

#include <algorithm>
#include <cmath>

int MouseAxis::Pixels(float distance) const
{
    return std::clamp(int(std::lround(distance / gain)), -mostPixels, mostPixels);
}

void MouseAxis::Learn(float moved, int pixels)
{
    if (pixels == 0 || std::fabs(moved) < 1e-5f)
        return;
    float measured = moved / float(pixels);
    if ((measured > 0.0f) == (gain > 0.0f))
        gain = measured;
}

void MouseAim::Move(float distanceAcross, float distanceDown, bool learn)
{
    int dx = across.Pixels(distanceAcross);
    int dy = down.Pixels(distanceDown);
    auto [x0, y0] = read();
    play.Look(dx, dy);
    if (!learn)
        return;
    auto [x1, y1] = read();
    across.Learn(x1 - x0, dx);
    down.Learn(y1 - y0, dy);
}

void Trigger::Set(bool down)
{
    if (down != held)
        SyntheticMouseButton(game.Window(), SyntheticButton::Left, down);
    held = down;
}

namespace
{

const char* const KEY_NAMES[] = {"Up", "Down", "Left", "Right"};
constexpr float STEERING_SLACK = 0.05f; // radians
constexpr float BRAKING_MARGIN = 8.0f;  // km/h

} // namespace

Chauffeur::~Chauffeur()
{
    for (int key = 0; key < COUNT; key++)
        Set(key, false);
}

void Chauffeur::DriveToward(const Vector3& point, float kmh)
{
    Vector3 ahead = car->GetRotation()->Rotate(VECTOR3_Z);
    Vector3 to = point - *car->GetPosition();
    // Above zero the point lies to the right of the car's way.
    float side = ahead.z * to.x - ahead.x * to.z;
    float along = ahead.x * to.x + ahead.z * to.z;
    float angle = std::atan2(side, along);
    Set(RIGHT, angle > STEERING_SLACK);
    Set(LEFT, angle < -STEERING_SLACK);
    float speed = car->GetVehicle()->GetSpeedKmh();
    Set(UP, speed < kmh);
    Set(DOWN, speed > kmh + BRAKING_MARGIN);
}

void Chauffeur::Set(int key, bool down)
{
    if (held[key] != down)
        down ? game.KeyDown(KEY_NAMES[key]) : game.KeyUp(KEY_NAMES[key]);
    held[key] = down;
}
