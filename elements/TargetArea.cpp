/*
 * Turns the player's position into script messages. Update compares whether the player is inside
 * now with the answer kept from the last enabled update, picks one of four events from the pair
 * and hands the triggers of that type to Send. Send looks up the message id and the recipients at
 * that moment, so a change in the Cast takes effect at the next sending. The kept answer is part
 * of the saved state, because without it a loaded game could report a crossing that did not
 * happen.
 */
#include "elements/TargetArea.h"

#include "elements/CurrentLevel.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/Tokenizer.h"
#include "game/Player.h"
#include "physics/Raycaster.h"
#include "render/DebugDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

FactoryRegistrar<GameElementFactory, TargetArea> registrar("TargetArea");

const int DEACTIVATE = MessageServer::Instance()->GetMessageId("deactivate");

// Receivers may read a record message's payload from the text: they never read past the zeros.
constexpr size_t MIN_DATA_SIZE = 64;
constexpr float SNAP_RANGE = 100.0f;
constexpr float TEXT_STEP = 0.75f;
constexpr uint32_t TEXT_ENABLED = 0xFFFFFFFF;
constexpr uint32_t TEXT_DISABLED = 0xFF888888;

// Packs the channels as 0xAARRGGBB and cuts fractions: alpha 0.5 becomes 127, so half-transparent
// yellow gives 0x7FFFFF00. Channels are expected within 0..1.
uint32_t ToArgb(const Color& color)
{
    auto byte = [](float channel) { return uint32_t(int(channel * 255.0f)) & 0xFF; };
    return byte(color.a) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

} // namespace

TargetArea::TargetArea() : levelNumber(CurrentLevelNumber())
{
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

TargetArea::~TargetArea()
{
    MessageServer::Instance()->UnregisterListener(this);
}

void TargetArea::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("TargetArea", name);
    GameElement::Serialize(serializer, name);
    serializer->Value("position", &position);
    serializer->Value("radius", &radius);
    serializer->Value("display color", &displayColor);
    serializer->Value("snap to ground", &snapToGround);
    int count = int(triggers.size());
    serializer->Value("count", &count);
    // The count is checked before the resize, which takes an unsigned size: -1 would ask for an
    // enormous list.
    if (serializer->IsReading() && count != int(triggers.size())) {
        if (count < 0 || count > MAX_TRIGGERS) {
            DebugWarning("TargetArea: trigger count %d is not within 0..%d, keeping %d triggers\n", count, MAX_TRIGGERS,
                         int(triggers.size()));
            count = int(triggers.size());
        } else {
            // Growing adds Enter triggers with empty texts; shrinking drops triggers from the end.
            triggers.resize(count);
            serializer->Hint("changed", "");
        }
    }
    for (TargetAreaTrigger& trigger : triggers) {
        // The labels follow the order of TargetAreaTrigger::Type, as the type is a plain number:
        // Inside is 2.
        serializer->Hint("combobox [Enter][Leave][Inside][Outside]", "");
        serializer->Value("type", &trigger.type);
        serializer->Value("message", &trigger.message);
        serializer->Value("message data", &trigger.messageData);
        serializer->Value("recipient", &trigger.recipient);
    }
    serializer->EndSection();
}

void TargetArea::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    RaycastResult hit;
    // The ray runs downwards from above the point, so a roof within the range catches the centre
    // before the floor beneath it. Without a hit the position stays as given.
    if (snapToGround && Raycaster::Instance()->CastRay(newPosition + Vector3(0.0f, SNAP_RANGE, 0.0f),
                                                       newPosition - Vector3(0.0f, SNAP_RANGE, 0.0f), hit))
        position = hit.point;
}

void TargetArea::Render()
{
    DebugDisplay* debug = DebugDisplay::Instance();
    if (!debug->SetGroup("Target Area"))
        return;
    debug->DrawCircle(position, radius, ToArgb(displayColor), Quaternion());
    uint32_t textColour = (statusFlags & ENABLED) ? TEXT_ENABLED : TEXT_DISABLED;
    // The first trigger's text stands highest: three triggers start at 2.25, 1.5 and 0.75 above
    // the centre.
    float height = TEXT_STEP * float(triggers.size());
    for (const TargetAreaTrigger& trigger : triggers) {
        debug->DrawText(position + Vector3(0.0f, height, 0.0f), trigger.message.c_str(), textColour);
        debug->DrawText(position + Vector3(0.0f, height - 0.25f, 0.0f), trigger.messageData.c_str(), textColour);
        debug->DrawText(position + Vector3(0.0f, height - 0.5f, 0.0f), trigger.recipient.c_str(), textColour);
        height -= TEXT_STEP;
    }
}

bool TargetArea::PlayerInside()
{
    const Vector3& player = *Player::Instance()->GetPosition();
    float dx = player.x - position.x;
    float dz = player.z - position.z;
    // Height counts only here: in level 7 a player above 4 is outside an area centred below 3,
    // even straight over its centre.
    if (levelNumber == 7 && position.y < 3.0f && player.y > 4.0f)
        return false;
    return std::sqrt(dx * dx + dz * dz) < radius;
}

void TargetArea::Update(float /*dt*/)
{
    // Leaves isPlayerInside untouched: if the player walks out while the area is off, the first
    // update after switching it on sends Leave.
    if (!(statusFlags & ENABLED))
        return;
    bool inside = PlayerInside();
    // The update of a crossing yields Enter alone; Inside starts with the next one. Leave and
    // Outside follow the same pattern.
    int event = inside ? (isPlayerInside ? TargetAreaTrigger::INSIDE : TargetAreaTrigger::ENTER)
                       : (isPlayerInside ? TargetAreaTrigger::LEAVE : TargetAreaTrigger::OUTSIDE);
    // A receiver may change the list (a "count" read through the editor): walk a copy.
    std::vector<TargetAreaTrigger> firing;
    for (const TargetAreaTrigger& trigger : triggers)
        if (trigger.type == event)
            firing.push_back(trigger);
    for (const TargetAreaTrigger& trigger : firing)
        Send(trigger);
    // Stored after the sending, so a receiver that asks IsPlayerInside during an Enter message
    // still gets false.
    isPlayerInside = inside;
}

void TargetArea::Send(const TargetAreaTrigger& trigger)
{
    MessageServer* server = MessageServer::Instance();
    int message = server->GetMessageId(trigger.message.c_str());
    // A text of 10 characters gets 64 bytes, one of 100 gets 101, so at least one zero ends it.
    // The buffer is freed when Send returns.
    std::vector<char> data(std::max(MIN_DATA_SIZE, trigger.messageData.size() + 1), '\0');
    memcpy(data.data(), trigger.messageData.data(), trigger.messageData.size());
    if (trigger.recipient.empty()) {
        server->Send(MessageServer::BROADCAST, message, data.data());
        return;
    }
    Tokenizer tokenizer(trigger.recipient, ",");
    std::vector<String> names;
    while (tokenizer.GetRemaining() > 0)
        names.push_back(tokenizer.NextString());
    // The area answers only its own switches, so "me" is served once per mention, ahead of the Cast walk.
    // Receivers can add or remove Cast members (a drop, a death): the addressees are collected first.
    std::vector<MessageListener*> receivers;
    for (const String& name : names)
        if (name == "me")
            receivers.push_back(this);
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); ++i) {
        CastMember* member = cast->GetMember(i);
        for (const String& name : names) {
            GameElement* element = dynamic_cast<GameElement*>(member->GetObject());
            // The Cast name carries the group in front, so "door" matches "Game Elements|door". A
            // name listed twice gets the message twice.
            if (element && name != "me" && member->GetName() == "Game Elements|" + name)
                receivers.push_back(element);
        }
    }
    for (MessageListener* receiver : receivers)
        server->SendTo(receiver, message, data.data());
}

void TargetArea::SerializeState(Serializer* serializer, const char* name)
{
    // Must come before the values are read, or it could undo them.
    if (serializer->IsReading())
        Reset();
    serializer->BeginSection("TargetArea", name);
    GameElement::SerializeState(serializer, name);
    serializer->Value("isPlayerInside", &isPlayerInside);
    serializer->EndSection();
}

intptr_t TargetArea::OnMessage(int message, const void* data)
{
    GameElement::OnMessage(message, data);
    if (message == DEACTIVATE)
        statusFlags &= ~ENABLED;
    return 0;
}
