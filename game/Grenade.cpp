/*
 * Flies a hand grenade by physics and sets off its explosion. The constructor leaves the fuse at
 * 0, in which state Update does nothing, so whoever makes the grenade sets fuse and damage. Place
 * and turn it first and give it speed last, since SetPosition and SetRotation stop the body. From
 * then on the body leads: Update copies its pose to the model and counts the fuse down until
 * Explode runs.
 */
#include "game/Grenade.h"

#include "engine/Globals.h"
#include "game/ExplosionManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"
#include "render/Clump.h"
#include "sound/SoundEngine.h"

namespace
{

const Vector3 LIMONKA_SIZE(0.078f, 0.15f, 0.68f);
const Vector3 STICK_SIZE(0.078f, 0.078f, 0.34f);
constexpr float MASS = 1.0f;
const Vector3 FLASH_OFFSET(0.0f, 2.25f, 0.0f);
constexpr float FLASH_SIZE = 4.5f;
constexpr float DAMAGE_RADIUS = 7.0f;
constexpr float DAMAGE_SECONDS = 0.5f;
constexpr float BLAST_RADIUS = 10.0f;
constexpr float BLAST_STRENGTH = 400.0f;

const Vector3 ZERO;

} // namespace

Grenade::Grenade(int kind) : kind(kind)
{
    // A kind other than STICK loads the limonka.
    String folder =
        projectPath + "weapons\\" + qualityName + (kind == STICK ? "\\Stiehlhandgranate\\" : "\\F1Limonka\\");
    String file = folder + (kind == STICK ? "Stiehlhandgranate.dff" : "Handgranate.dff");
    model = new Clump();
    model->LoadClump(file.c_str(), folder.c_str());
    body = RigidBodyFactory::CreateBox(ZERO, kind == STICK ? STICK_SIZE : LIMONKA_SIZE, MASS);
    body->SetProperty(PROPERTY_NOT_PUSHED, 1);
    body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, 0));
    HavokEngine::Instance()->AddRigidBody(body);
}

Grenade::~Grenade()
{
    // The body leaves the world before it is deleted, so that the world does not hold a freed
    // body.
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    delete model;
}

void Grenade::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    model->SetPosition(newPosition);
    body->SetPosition(newPosition);
    body->SetLinearVelocity(ZERO);
    body->SetAngularVelocity(ZERO);
}

void Grenade::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    model->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetLinearVelocity(ZERO);
    body->SetAngularVelocity(ZERO);
}

void Grenade::SetLinearVelocity(const Vector3& velocity)
{
    body->SetLinearVelocity(velocity);
}

void Grenade::SetAngularVelocity(const Vector3& velocity)
{
    body->SetAngularVelocity(velocity);
}

void Grenade::Render()
{
    model->Render();
}

void Grenade::Update(float dt)
{
    if (fuse <= 0.0f)
        return;
    // The pose is taken over before the fuse is counted, so the explosion happens where the body
    // is now, not where it was an update ago.
    rotation = body->GetRotation();
    position = body->GetPosition();
    model->SetPosition(position);
    model->SetRotation(rotation);
    model->Update(dt);
    fuse -= dt;
    if (fuse <= 0.0f)
        Explode();
}

void Grenade::Explode()
{
    ExplosionManager* explosions = ExplosionManager::Instance();
    explosions->AddEffect(EFFECT_GROUND_EXPLOSION, position + FLASH_OFFSET, FLASH_SIZE);
    explosions->AddDamageArea(position, DAMAGE_RADIUS, damage, DAMAGE_SECONDS);
    explosions->Blast(position, BLAST_RADIUS, BLAST_STRENGTH);
    SoundEngine::Instance()->Play3D(kind == STICK ? "explosion stielhandgranate" : "explosion limonka", &position);
    // A fuse below 0 makes Update return early from now on, so one fuse gives one explosion.
    fuse = -1.0f;
}
