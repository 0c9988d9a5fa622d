/*
 * Keeps two sets of bits for a placed object: flags, the level's settings, and statusFlags, the
 * state of the current run. Reading the settings ends in Reset, which copies the first over the
 * second; SerializeState and OnMessage touch only the second. A savegame's state therefore has to
 * be read after the settings, or Reset would overwrite it.
 */
#include "engine/GameElement.h"

#include "engine/CameraDistance.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/WW2Parameters.h"

#include <cstdio>

namespace
{

const int ACTIVATE_GROUP = MessageServer::Instance()->GetMessageId("activate group");

} // namespace

void GameElement::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("GameElement", name);
    bool enabled = (flags & ENABLED) != 0;
    bool visible = (flags & VISIBLE) != 0;
    serializer->Value("Enabled", &enabled);
    serializer->Value("Visible", &visible);
    // Only these two bits survive here, in writing as in reading: flags of 0x8003 become 3.
    flags = (enabled ? ENABLED : 0) | (visible ? VISIBLE : 0);
    serializer->Value("group", &group);
    serializer->Value("displayDistance", &displayDistance);
    serializer->EndSection();
    if (serializer->IsReading())
        Reset();
}

void GameElement::Reset()
{
    statusFlags = flags;
}

// Measures from the element's own position, not through the overridable GetCameraDistance.
bool GameElement::IsInDisplayRange(float factor)
{
    float limit = displayDistance != 0 ? static_cast<float>(displayDistance) : WW2Parameters::Instance()->viewDistance;
    // With displayDistance 200 and factor 1.5 the element is in range up to and including 300.
    return GetDistanceToCamera(position) <= limit * factor;
}

void GameElement::SerializeState(Serializer* serializer, const char* name)
{
    serializer->BeginSection("GameElement", name);
    serializer->Value("statusFlags", &statusFlags);
    serializer->EndSection();
}

intptr_t GameElement::OnMessage(int message, const void* data)
{
    int messageGroup = 0;
    // A text of "12 x" gives 12 and matches group 12; null data or a text without a leading number
    // changes nothing.
    if (message == ACTIVATE_GROUP && data && sscanf(static_cast<const char*>(data), "%d", &messageGroup) == 1 &&
        messageGroup == group)
        statusFlags |= ENABLED | VISIBLE; // a run-time change: savegames keep it, the level settings do not
    return 0;
}
