#include "elements/GenericGameElement.h"

#include "elements/BulletHitInfo.h"
#include "elements/PropBody.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"

namespace
{

const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int SET_START_POSITION = MessageServer::Instance()->GetMessageId("set start position");
const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");

const Vector3 ZERO;

} // namespace

String PropTexturePath()
{
    return projectPath + "items\\" + texturePath;
}

GenericGameElement::GenericGameElement(const char* modelFile, const char* texturePath, bool fixed) : fixed(fixed)
{
    modelClump = new Clump();
    modelClump->LoadClump(modelFile, texturePath);
    clump = modelClump->Clone();
    body = CreatePropBody(clump, this);
    if (fixed)
        body->GetEntity()->Fix();
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

GenericGameElement::~GenericGameElement()
{
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    MessageServer::Instance()->UnregisterListener(this);
    delete clump;
    delete modelClump;
}

void GenericGameElement::SetPosition(const Vector3& newPosition)
{
    if (fixed)
        body->GetEntity()->Unfix();
    position = newPosition;
    clump->SetPosition(newPosition);
    body->SetPosition(newPosition);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    body->Activate();
    if (fixed)
        body->GetEntity()->Fix();
    startPosition = newPosition;
}

void GenericGameElement::SetRotation(const Quaternion& newRotation)
{
    if (fixed)
        body->GetEntity()->Unfix();
    rotation = newRotation;
    clump->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    body->Activate();
    if (fixed)
        body->GetEntity()->Fix();
    startRotation = newRotation;
}

void GenericGameElement::Render()
{
    if (IsInDisplayRange(1.0f))
        clump->Render();
}

// The element's own pose stays the one last set, even when bullets have pushed the body.
void GenericGameElement::Update(float dt)
{
    if (!IsInDisplayRange(1.0f))
        return;
    clump->SetPosition(body->GetPosition());
    clump->SetRotation(body->GetRotation());
    clump->Update(dt);
}

void GenericGameElement::Reset()
{
    if (fixed)
        body->GetEntity()->Unfix();
    position = startPosition;
    rotation = startRotation;
    hitPoints = startHitPoints;
    clump->SetPosition(startPosition);
    clump->SetRotation(startRotation);
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    HavokEngine::Instance()->AddRigidBody(body);
    body->Activate();
    if (fixed)
        body->GetEntity()->Fix();
}

void GenericGameElement::SerializeState(Serializer* serializer, const char* name)
{
    if (serializer->IsReading())
        Reset();
    serializer->BeginSection("GenericGameElement", name);
    GameElement::SerializeState(serializer, name);
    serializer->EndSection();
}

int GenericGameElement::OnMessage(int message, const void* data)
{
    if (message == RESET_GAME) {
        Reset();
    } else if (message == SET_START_POSITION) {
        startPosition = body->GetPosition();
        startRotation = body->GetRotation();
        Reset();
    } else if (message == BULLET_HIT && !fixed && data) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        body->ApplyForceAtPoint(hit->direction * hit->damage, hit->point);
        body->Activate();
    }
    return 0;
}

void GenericGameElement::SerializeStartPose(Serializer* serializer, const char* sectionName, const char* name)
{
    serializer->BeginSection(sectionName, name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Value("Start Hit Points", &startHitPoints);
    serializer->EndSection();
    if (serializer->IsReading())
        Reset();
}
