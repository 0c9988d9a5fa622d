/*
 * Creates ready-made mission elements for the level builders: trigger areas and soldiers. Briefing
 * and WayOut both build on MissionArea and differ in radius, message and message data. Elements
 * are returned as shared pointers and not registered anywhere here, so the caller has to add them
 * to a level.
 */
#include "tools/databuilder/MissionElements.h"

#include "elements/EnemySoldier.h"
#include "elements/TargetArea.h"
#include "engine/MathConstants.h"
#include "engine/String.h"

namespace
{

constexpr float WAY_OUT_RADIUS = 10.0f;
constexpr float BRIEFING_RADIUS = 6.0f;
constexpr float BRIEFING_SECONDS = 8.0f;

} // namespace

std::shared_ptr<TargetArea> MissionArea(const gfx::Vector& centre, float radius, const char* message)
{
    auto area = std::make_shared<TargetArea>();
    // Snapping is off while the position is set, so the centre's own height is passed on, and on
    // again in the finished area.
    area->SetSnapToGround(false);
    area->SetPosition(Vector3(centre.x, centre.y, centre.z));
    area->SetSnapToGround(true);
    area->SetRadius(radius);
    // The message must stay the first trigger, because Briefing fills in its data through front().
    area->GetTriggers().push_back({TargetAreaTrigger::ENTER, message, "", ""});
    area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
    return area;
}

std::shared_ptr<TargetArea> Briefing(const gfx::Vector& start, int text)
{
    std::shared_ptr<TargetArea> area = MissionArea(start, BRIEFING_RADIUS, "message");
    // The text number and the seconds in one string: text 12 gives "12 8", as %g drops the
    // trailing zeros.
    area->GetTriggers().front().messageData = FormatString("%d %g", text, BRIEFING_SECONDS);
    return area;
}

std::shared_ptr<TargetArea> WayOut(const gfx::Vector& centre)
{
    return MissionArea(centre, WAY_OUT_RADIUS, "mission failed");
}

std::shared_ptr<EnemySoldier> SoldierAt(int type, const gfx::Vector& feet, int startState)
{
    auto soldier = std::make_shared<EnemySoldier>();
    // LoadModel takes no argument, so the type has to be set before it.
    soldier->SetType(type);
    soldier->LoadModel();
    soldier->SetStartState(startState);
    soldier->SetPosition(Vector3(feet.x, feet.y, feet.z));
    soldier->SetRotation(Quaternion(PI, VECTOR3_Y));
    return soldier;
}
