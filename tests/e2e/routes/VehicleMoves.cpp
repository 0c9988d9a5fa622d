#include "tests/e2e/routes/VehicleMoves.h"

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
