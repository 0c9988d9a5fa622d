/*
 * Drives a chain of objectives by recounting the play state's elements after each base-class
 * update. The first two goals are thresholds on group 1; from state 2 on, the state number is also
 * the number of the group that must be wiped out. Progress goes out as broadcast messages and, at
 * two points, as a new waypoint in the play state. The state counter is serialized together with
 * the cutscene number and the waypoint.
 */
#include "game/WW2Level3.h"

#include "engine/GameElement.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "game/GameWW2.h"
#include "game/PlayerControl.h"

namespace
{

constexpr int FIRST_GOAL = 8;   // destroyed in group 1
constexpr int SECOND_GOAL = 19; // destroyed in group 1
constexpr int OPENED_GROUP = 10;
constexpr int MIDDLE_WAYPOINT = 4;
constexpr int LAST_WAYPOINT = 9;

void Broadcast(const char* name, const char* data)
{
    MessageServer* server = MessageServer::Instance();
    server->Send(MessageServer::BROADCAST, server->GetMessageId(name), data);
}

// The group number travels as decimal text, because a broadcast carries its data as a string.
void ActivateGroup(int group)
{
    String text = FormatString("%d", group);
    Broadcast("activate group", text.c_str());
}

int Destroyed(const std::vector<GameElement*>& elements, int group)
{
    int total = 0;
    int destroyed = 0;
    int active = 0;
    WW2Level3::CountGroup(elements, group, total, destroyed, active);
    return destroyed;
}

} // namespace

bool WW2Level3::Load(GameWW2* playState)
{
    levelState = 0;
    return WW2Level5::Load(playState);
}

void WW2Level3::Update(float dt)
{
    WW2Level5::Update(dt);
    UpdateScript();
}

void WW2Level3::CountGroup(const std::vector<GameElement*>& elements, int group, int& total, int& destroyed,
                           int& active)
{
    total = 0;
    destroyed = 0;
    active = 0;
    for (GameElement* element : elements) {
        if (element->GetGroup() != group)
            continue;
        total++;
        // DESTROYED is tested first, so an element with both flags counts as destroyed only; one
        // with neither adds to the total alone.
        if (element->GetStatusFlags() & GameElement::DESTROYED)
            destroyed++;
        else if (element->GetStatusFlags() & GameElement::ENABLED)
            active++;
    }
}

void WW2Level3::UpdateScript()
{
    const std::vector<GameElement*>& elements = game->GetElements();
    if (levelState == 0) {
        if (Destroyed(elements, 1) >= FIRST_GOAL) {
            Broadcast("message", "309");
            levelState = 1;
        }
    } else if (levelState == 1) {
        if (Destroyed(elements, 1) >= SECOND_GOAL) {
            Broadcast("message", "310");
            ActivateGroup(OPENED_GROUP);
            game->waypoint = MIDDLE_WAYPOINT;
            levelState = 2;
        }
    } else if (levelState < FINAL_STATE) {
        int total = 0;
        int destroyed = 0;
        int active = 0;
        CountGroup(elements, levelState, total, destroyed, active);
        // Group 3 with 4 elements needs 4 destroyed; then the state becomes 4 and group 4 is
        // activated. A group without elements passes at once, since 0 equals 0.
        if (destroyed != total)
            return;
        levelState++;
        ActivateGroup(levelState);
        if (levelState == FINAL_STATE) {
            Broadcast("message", "311");
            game->waypoint = LAST_WAYPOINT;
        }
    }
}

void WW2Level3::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection(GetClassName(), name);
    playerControl->SerializeState(serializer, "PlayerControl");
    serializer->Value("levelState", &levelState);
    int cutscene = game->GetCutsceneNumber();
    serializer->Value("cutsceneNum", &cutscene);
    serializer->Value("waypoint", &game->waypoint);
    serializer->EndSection();
    // The cutscene number goes through a local and is handed back only after reading, so saving
    // does not set it.
    if (serializer->IsReading())
        game->SetCutsceneNumber(cutscene);
}
