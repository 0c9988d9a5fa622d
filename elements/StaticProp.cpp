/*
 * Keeps a physics body, a drawn clump and a start pose in step for props that stay in place or get
 * pushed about. Setters and Reset write the pose to the body and the clump, while Update copies it
 * back from the body to the clump. A derived class has to supply the body through SetBody before a
 * pose is set or Reset runs, because the constructor leaves it null.
 */
#include "elements/StaticProp.h"

#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"

namespace
{

const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int SET_START_POSITION = MessageServer::Instance()->GetMessageId("set start position");

const Vector3 ZERO;

} // namespace

StaticProp::StaticProp(bool fixed, bool activateOnReset) : fixed(fixed), activateOnReset(activateOnReset)
{
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

StaticProp::~StaticProp()
{
    // The body leaves the world before it is deleted, so the engine keeps no pointer to freed
    // memory.
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    MessageServer::Instance()->UnregisterListener(this);
}

void StaticProp::SetPosition(const Vector3& newPosition)
{
    // A fixed body is released for the move and fixed again once its pose and velocities are
    // written.
    if (fixed)
        body->GetEntity()->Unfix();
    position = newPosition;
    GetClump()->SetPosition(newPosition);
    body->SetPosition(newPosition);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    body->Activate();
    if (fixed)
        body->GetEntity()->Fix();
    startPosition = newPosition;
}

void StaticProp::SetRotation(const Quaternion& newRotation)
{
    if (fixed)
        body->GetEntity()->Unfix();
    rotation = newRotation;
    GetClump()->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    body->Activate();
    if (fixed)
        body->GetEntity()->Fix();
    startRotation = newRotation;
}

void StaticProp::Render()
{
    if (IsInDisplayRange(1.0f))
        GetClump()->Render();
}

// The element's own pose stays the one last set, even when bullets have pushed the body.
void StaticProp::Update(float dt)
{
    // Out of display range the clump keeps its old pose and catches up with the body on the next
    // update in range.
    if (!IsInDisplayRange(1.0f))
        return;
    Clump* drawn = GetClump();
    drawn->SetPosition(body->GetPosition());
    drawn->SetRotation(body->GetRotation());
    drawn->Update(dt);
}

// Back to the settings' flags as well, so that a restart undoes what "activate group" changed.
void StaticProp::Reset()
{
    GameElement::Reset();
    if (fixed)
        body->GetEntity()->Unfix();
    position = startPosition;
    rotation = startRotation;
    hitPoints = startHitPoints;
    GetClump()->SetPosition(startPosition);
    GetClump()->SetRotation(startRotation);
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    HavokEngine::Instance()->AddRigidBody(body);
    // The wake-up has to come before the body is fixed again, and after it has entered the world.
    if (activateOnReset)
        body->Activate();
    if (fixed)
        body->GetEntity()->Fix();
}

intptr_t StaticProp::OnMessage(int message, const void* /*data*/)
{
    if (message == RESET_GAME) {
        Reset();
    } else if (message == SET_START_POSITION) {
        // The pose is taken from the body, since the element's own position does not follow
        // pushes. Reset then brings the element and the clump to it.
        startPosition = body->GetPosition();
        startRotation = body->GetRotation();
        Reset();
    }
    return 0;
}

void StaticProp::SetBody(RigidBody* newBody)
{
    if (body) {
        HavokEngine::Instance()->RemoveRigidBody(body);
        delete body;
    }
    // The prop owns the body from here on and deletes it when it is replaced or the prop is
    // destroyed.
    body = newBody;
    if (fixed)
        body->GetEntity()->Fix();
}

void StaticProp::SerializeStartValues(Serializer* serializer)
{
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Value("Start Hit Points", &startHitPoints);
}
