/*
 * Runs a staged objective script after each update of the standard level. Every script step
 * recounts the elements by group, writes debug status lines and checks one awaited group. When all
 * of that group is destroyed, a new group is activated, in stages after the first an older one is
 * disabled, and the stage counter goes up by one. Counting folds group numbers by 100, while
 * activating and disabling match them exactly.
 */
#include "game/WW2Level7.h"

#include "engine/Debug.h"
#include "engine/GameElement.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "game/GameWW2.h"
#include "game/PlayerControl.h"

namespace
{

constexpr int FIRST_OPENED_GROUP = 20;
constexpr int COUNTED_GROUPS = 6; // 0 to 5; entry 6 stays empty

void StatusLine(const WW2Level7::GroupCounts& counts, int group)
{
    DebugStatus("group %d: count: %d active: %d destroyed: %d\n", group, counts.total[group], counts.active[group],
                counts.destroyed[group]);
}

// "activate group" straight to each element of exactly that group, in list order.
void ActivateGroup(const std::vector<GameElement*>& elements, int group)
{
    MessageServer* server = MessageServer::Instance();
    int message = server->GetMessageId("activate group");
    String text = FormatString("%d", group);
    for (GameElement* element : elements)
        if (element->GetGroup() == group)
            server->SendTo(element, message, text.c_str());
}

// Switched off but left visible.
void DisableGroup(const std::vector<GameElement*>& elements, int group)
{
    for (GameElement* element : elements)
        if (element->GetGroup() == group)
            element->SetStatusFlags(element->GetStatusFlags() & ~GameElement::ENABLED);
}

} // namespace

bool WW2Level7::Load(GameWW2* playState)
{
    levelState = 0;
    return WW2Level5::Load(playState);
}

void WW2Level7::Restart()
{
    WW2Level5::Restart();
    levelState = 0;
}

void WW2Level7::Update(float dt)
{
    WW2Level5::Update(dt);
    UpdateScript();
}

WW2Level7::GroupCounts WW2Level7::CountGroups(const std::vector<GameElement*>& elements)
{
    GroupCounts counts;
    for (GameElement* element : elements) {
        // Only the last two digits count: 105 and 5 both fall into group 5, while 20 is left out.
        // A negative number keeps its sign under %, so it must be rejected before it is used as an
        // index.
        int group = element->GetGroup() % 100;
        if (group < 0 || group >= COUNTED_GROUPS)
            continue;
        counts.total[group]++;
        if (element->GetStatusFlags() & GameElement::DESTROYED)
            counts.destroyed[group]++;
        else if (element->GetStatusFlags() & GameElement::ENABLED)
            counts.active[group]++;
    }
    return counts;
}

void WW2Level7::UpdateScript()
{
    const std::vector<GameElement*>& elements = game->GetElements();
    GroupCounts counts = CountGroups(elements);
    for (int group = 0; group < 5; group++)
        StatusLine(counts, group);
    // The last stage has passed: nothing is counted for it and nothing opens.
    if (levelState >= FINAL_STAGE || levelState < 0)
        return;
    // Stage 0 waits for group 5, stage 1 for group 1, stage 2 for group 2. A group without
    // elements passes at once, since 0 equals 0.
    int group = levelState == 0 ? 5 : levelState;
    StatusLine(counts, group);
    if (counts.destroyed[group] != counts.total[group])
        return;
    if (levelState == 0) {
        ActivateGroup(elements, FIRST_OPENED_GROUP);
    } else {
        // Stage 2 activates group 13 and disables group 12, which stage 1 activated.
        ActivateGroup(elements, levelState + 11);
        DisableGroup(elements, levelState + 10);
    }
    levelState++;
}

void WW2Level7::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection(GetClassName(), name);
    playerControl->SerializeState(serializer, "PlayerControl");
    // Reading brings back the stage number; the script does not repeat the activations of stages
    // already passed.
    serializer->Value("levelState", &levelState);
    serializer->Value("waypoint", &game->waypoint);
    serializer->EndSection();
}
