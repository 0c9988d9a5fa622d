#pragma once

#include "platform/gfx/Vector.h"

#include <memory>

class EnemySoldier;
class TargetArea;

// A trigger area that sends its message to every listener when the player enters it, then switches off:
// "mission failed" where a level is lost, "cutscene" where its closing scene starts.
std::shared_ptr<TargetArea> MissionArea(const gfx::Vector& centre, float radius, const char* message);

// An area round a level's start that shows the text of the text table telling the goal, as the level begins.
std::shared_ptr<TargetArea> Briefing(const gfx::Vector& start, int text);

// How far behind a level's start its way out lies: the loss area across the way back.
constexpr float WAY_OUT_BEHIND = 55.0f;
std::shared_ptr<TargetArea> WayOut(const gfx::Vector& centre);

// A soldier of the given type with its model, standing at the feet's place facing -z, towards the starts
// of the levels, which lie to the south.
std::shared_ptr<EnemySoldier> SoldierAt(int type, const gfx::Vector& feet, int startState);
