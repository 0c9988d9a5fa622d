/*
 * Keeps a breakable prop tied to its start pose, its body and the message server. The constructor
 * registers the prop and the destructor undoes this before the body goes. Messages and reads both
 * lead to the derived class's Reset, and the listing functions are building blocks for its own
 * serialization.
 */
#include "elements/DestructibleProp.h"

#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"

namespace
{

const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int SET_START_POSITION = MessageServer::Instance()->GetMessageId("set start position");

} // namespace

DestructibleProp::DestructibleProp()
{
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

DestructibleProp::~DestructibleProp()
{
    MessageServer::Instance()->UnregisterListener(this);
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
}

intptr_t DestructibleProp::OnMessage(int message, const void* /*data*/)
{
    if (message == RESET_GAME) {
        Reset();
    } else if (message == SET_START_POSITION) {
        // The body's pose has to be taken before Reset, which returns the prop to the start pose.
        startPosition = body->GetPosition();
        startRotation = body->GetRotation();
        Reset();
    }
    return 0;
}

void DestructibleProp::ListStartPose(Serializer* serializer)
{
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
}

BodyState DestructibleProp::ListState(Serializer* serializer, const char* section, const char* name)
{
    // The reset comes before the first value is read; later it would overwrite what the savegame
    // brought in.
    if (serializer->IsReading())
        Reset();
    BodyState bodyState(body);
    serializer->BeginSection(section, name);
    GameElement::SerializeState(serializer, name);
    serializer->Value("hitPoints", &hitPoints);
    serializer->Value("isDamaged", &isDamaged);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    bodyState.Serialize(serializer);
    serializer->EndSection();
    return bodyState;
}
