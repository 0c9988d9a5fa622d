/*
 * Turns wanted movements into mouse and arrow-key input for a vehicle's seat. MouseAim converts
 * distances to pixels through its two axes, plays the frame, and lets each axis correct its gain
 * from what really moved. Chauffeur steers by the bearing on the screen, and like Trigger
 * remembers what is held, so input is sent only on a change.
 */
#include "tests/e2e/routes/VehicleMoves.h"

#include "engine/Vector3.h"
#include "game/Kuebelwagen.h"
#include "physics/Vehicle.h"
#include "platform/gfx/Camera.h"
#include "platform/os/SyntheticInput.h"
#include "render/Camera.h"
#include "render/RenderWare.h"
#include "tests/e2e/PlayDriver.h"

#include <algorithm>
#include <cmath>

int MouseAxis::Pixels(float distance) const
{
    // With a gain of 0.6 and a limit of 40, a distance of 12 gives 20 pixels, while 30 would give
    // 50 and is cut to 40.
    return std::clamp(int(std::lround(distance / gain)), -mostPixels, mostPixels);
}

void MouseAxis::Learn(float moved, int pixels)
{
    if (pixels == 0 || std::fabs(moved) < 1e-5f)
        return;
    float measured = moved / float(pixels);
    // The newest measurement replaces the gain outright, with no averaging: 20 pixels that moved
    // 10 units make it 0.5.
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

float BearingOnScreen(const Vector3& direction)
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    gfx::Camera* view = camera ? camera->GetRwCamera() : nullptr;
    gfx::Vector from;
    gfx::Vector middle;
    gfx::Vector edgeFrom;
    gfx::Vector rightEdge;
    // Without a view the bearing is 0, which DriveToward takes as straight ahead.
    if (!view || !view->GetPixelRay(camera->GetWidth() * 0.5f, camera->GetHeight() * 0.5f, from, middle) ||
        !view->GetPixelRay(camera->GetWidth(), camera->GetHeight() * 0.5f, edgeFrom, rightEdge))
        return 0.0f;
    Vector3 ahead(middle.x - from.x, 0.0f, middle.z - from.z);
    Vector3 right(rightEdge.x - middle.x, 0.0f, rightEdge.z - middle.z);
    ahead.Normalize();
    right.Normalize();
    // The direction need not be normalized, since its length scales both arguments alike.
    return std::atan2(right.Dot(direction), ahead.Dot(direction));
}

void Chauffeur::DriveToward(const Vector3& point, float kmh)
{
    float angle = BearingOnScreen(point - *RenderWare::Instance()->GetCameraPosition());
    Set(RIGHT, angle > STEERING_SLACK);
    Set(LEFT, angle < -STEERING_SLACK);
    float speed = car->GetVehicle()->GetSpeedKmh();
    // Between the two limits neither key is down and the car rolls: for 20 km/h, it speeds up
    // below 20 and brakes above 28.
    Set(UP, speed < kmh);
    Set(DOWN, speed > kmh + BRAKING_MARGIN);
}

void Chauffeur::Set(int key, bool down)
{
    if (held[key] != down)
        down ? game.KeyDown(KEY_NAMES[key]) : game.KeyUp(KEY_NAMES[key]);
    held[key] = down;
}
