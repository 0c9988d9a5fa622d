/*
 * Lets a physics body carry a barrel and explodes it when its hit points run out. Update copies
 * the body's pose to the drawn clone, while SetPosition, SetRotation and Reset push a pose the
 * other way. Bullet hits and damage messages both end in TakeDamage, which swaps the clone for a
 * burst one; Reset swaps it back. The two source models are shared by the barrels and counted, so
 * a barrel owns just its clone of them.
 */
#include "elements/OilBarrel.h"

#include "elements/GenericGameElement.h"
#include "elements/PropBody.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"
#include "sound/SoundEngine.h"

namespace
{

FactoryRegistrar<GameElementFactory, OilBarrel> registrar("OilBarrel");

const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");

constexpr float BARREL_MASS = 200.0f;
const Vector3 JUMP(0.0f, 600.0f, 0.0f);
constexpr float BLAST_RADIUS = 8.0f;
constexpr float BLAST_STRENGTH = 100.0f;
constexpr float DAMAGE_PER_SECOND = 50.0f;
constexpr float DAMAGE_SECONDS = 0.5f;
constexpr float DUST_SIZE = 0.6f;

const Vector3 ZERO;

// The intact and the burst model, loaded by the first living barrel and deleted with the last.
struct SharedBarrels {
    Clump* intact = nullptr;
    Clump* burst = nullptr;
    int living = 0;
};
SharedBarrels shared;

Clump* LoadModel(const char* name)
{
    Clump* model = new Clump();
    model->LoadClump((projectPath + "items\\objects\\" + name).c_str(), PropTexturePath().c_str());
    return model;
}

} // namespace

OilBarrel::OilBarrel()
{
    hitPoints = START_HIT_POINTS;
    // With two barrels the count goes 0, 1, 2 and only the first one loads; on the way down, 2 to
    // 1 keeps the models and 1 to 0 deletes them.
    if (shared.living++ == 0) {
        shared.intact = LoadModel("oelfass.dff");
        shared.burst = LoadModel("oelfass_kaputt.dff");
    }
    clump = shared.intact->Clone();
    body = CreatePropBody(clump, this, BARREL_MASS);
}

OilBarrel::~OilBarrel()
{
    delete clump;
    if (--shared.living == 0) {
        delete shared.intact;
        delete shared.burst;
        shared.intact = nullptr;
        shared.burst = nullptr;
    }
}

void OilBarrel::ShowModel(bool burst)
{
    // The fresh clone is given the stored pose, so position and rotation must be current before
    // the call; Reset sets them first for this reason.
    delete clump;
    clump = (burst ? shared.burst : shared.intact)->Clone();
    clump->SetPosition(position);
    clump->SetRotation(rotation);
}

void OilBarrel::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("OilBarrel", name);
    ListStartPose(serializer);
    serializer->EndSection();
    if (serializer->IsReading())
        Reset();
}

void OilBarrel::SetPosition(const Vector3& newPosition)
{
    body->Activate();
    position = newPosition;
    clump->SetPosition(newPosition);
    body->SetPosition(newPosition);
    // Zeroed so that a barrel moved while rolling or falling does not carry its old motion to the
    // new place.
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    startPosition = newPosition;
}

void OilBarrel::SetRotation(const Quaternion& newRotation)
{
    body->Activate();
    rotation = newRotation;
    clump->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    startRotation = newRotation;
}

void OilBarrel::Reset()
{
    position = startPosition;
    rotation = startRotation;
    hitPoints = START_HIT_POINTS;
    isDamaged = false;
    ShowModel(false);
    body->Activate();
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    HavokEngine::Instance()->AddRigidBody(body);
}

void OilBarrel::Update(float dt)
{
    // Out of range the stored pose can fall behind the body.
    if (!IsInDisplayRange(1.0f))
        return;
    rotation = body->GetRotation();
    position = body->GetPosition();
    clump->SetPosition(position);
    clump->SetRotation(rotation);
    clump->Update(dt);
}

void OilBarrel::Render()
{
    if (IsInDisplayRange(1.0f))
        clump->Render();
}

void OilBarrel::TakeDamage(float amount)
{
    // From 20 points, two hits of 12 leave 8 and then -4, which explodes; a third hit returns
    // here, so a burst barrel cannot go off again before Reset.
    if (hitPoints <= 0.0f)
        return;
    hitPoints -= amount;
    if (hitPoints > 0.0f)
        return;
    body->ApplyLinearImpulse(JUMP);
    // Taken from the body, since position may be out of date when Update was skipped.
    Vector3 centre = body->GetPosition();
    ExplosionManager* explosions = ExplosionManager::Instance();
    explosions->Blast(centre, BLAST_RADIUS, BLAST_STRENGTH);
    // At the full rate the area deals 50 * 0.5 = 25, more than the 20 points of a fresh barrel.
    explosions->AddDamageArea(centre, BLAST_RADIUS, DAMAGE_PER_SECOND, DAMAGE_SECONDS);
    int type = RandomInt(2) != 0 ? EFFECT_FLAMES : EFFECT_TANK_EXPLOSION;
    explosions->AddEffect(type, position, 3.0f + 2.0f * RandomFloat());
    SoundEngine::Instance()->Play3D("explosion oilbarrel", &position);
    ShowModel(true);
    isDamaged = true;
}

void OilBarrel::SerializeState(Serializer* serializer, const char* name)
{
    BodyState bodyState = ListState(serializer, "OilBarrel", name);
    if (!serializer->IsReading())
        return;
    // The listed damage picks the model; the body state is applied last so that it replaces the
    // pose set by the reset.
    ShowModel(isDamaged);
    bodyState.ApplyTo(body);
}

intptr_t OilBarrel::OnMessage(int message, const void* data)
{
    // A bullet hit or damage message without data falls through to DestructibleProp.
    if (message == BULLET_HIT && data) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        body->ApplyForceAtPoint(hit->direction * hit->damage, hit->point);
        body->Activate();
        TakeDamage(hit->damage);
        ExplosionManager::Instance()->AddEffect(EFFECT_DUST, hit->point, DUST_SIZE);
    } else if (message == DAMAGE && data) {
        TakeDamage(*static_cast<const float*>(data));
    } else {
        DestructibleProp::OnMessage(message, data);
    }
    return 0;
}
