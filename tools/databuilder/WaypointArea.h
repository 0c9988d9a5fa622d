#pragma once

#include "platform/gfx/Vector.h"

#include <memory>

class TargetArea;

constexpr float WAYPOINT_RADIUS = 6.0f;

// A trigger area the compass leads to, number n of a level's route: entering it points the compass on to
// n + 1, or, at the goal, wins the mission; either way the area then switches off.
std::shared_ptr<TargetArea> WaypointArea(const gfx::Vector& centre, int number, bool goal);
