/*
 * Runs crates that share one set of models, shapes and splinter animations, counted by the number
 * of living crates. An intact crate takes its pose from its physics body; once its hit points run
 * out, the body leaves the engine and a private splinter clone plays for a limited time. The clump
 * pointer refers to the shared model, to that clone or to nothing, so it never owns what it points
 * to. Serialize and Reset return a crate to its intact state.
 */
#include "elements/Crate.h"

#include "elements/AnimationControlForward.h"
#include "elements/AtomicDrawing.h"
#include "elements/GenericGameElement.h"
#include "elements/PropBody.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/Atomic.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Shape.h"
#include "render/AnimatedClump.h"
#include "render/MeshExtraction.h"
#include "sound/SoundEngine.h"

#include <vector>

namespace
{

FactoryRegistrar<GameElementFactory, Crate> registrar("Crate");

const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");

// The index is the type stored in files, and KIND_HINT has to list the names in the same order.
// Breaks and METAL_CRATE depend on the order too: 2 is "metallkiste".
const char* const KIND_NAMES[Crate::KIND_COUNT] = {"holzkiste", "holzkiste2", "metallkiste", "holzpalette"};
const char* const KIND_HINT = "combobox [holzkiste][holzkiste2][metallkiste][holzpalette]";
const char* const SPLINTER_ANIMATIONS[] = {"Holzkiste_zersplitter.anm", "Holzkiste_zersplitter2.anm",
                                           "Holzkiste_zersplitter3.anm"};
constexpr int METAL_CRATE = 2;
constexpr float CRATE_MASS = 50.0f;
constexpr float EXPLOSION_SIZE = 2.0f;
constexpr float DUST_SIZE = 0.6f;
// Splinter atomic i shows while i / 104 is below the time left.
constexpr float SPLINTER_FADE = 0.009615384615384616f;

const Vector3 ZERO;

// What the living crates share: loaded by the first, released by the last.
struct SharedCrates {
    // Every crate of a kind draws with the same model, so its pose is only valid for the crate
    // that set it last.
    Clump* models[Crate::KIND_COUNT] = {};
    phys::Shape* shapes[Crate::KIND_COUNT] = {};
    AnimatedClump* splinters = nullptr;
    int living = 0;
};
SharedCrates shared;

String ObjectFile(const char* name)
{
    return projectPath + "items\\objects\\" + name;
}

void LoadShared()
{
    String textures = PropTexturePath();
    for (int kind = 0; kind < Crate::KIND_COUNT; kind++) {
        shared.models[kind] = new Clump();
        shared.models[kind]->LoadClump((ObjectFile(KIND_NAMES[kind]) + ".dff").c_str(), textures.c_str());
        std::vector<Vector3> vertices;
        std::vector<TriangleIndices> triangles;
        GetClumpMesh(shared.models[kind], vertices, triangles);
        // The shape is made from the model's own vertices and can be null, which CreateBody and
        // ReleaseShared both check for.
        shared.shapes[kind] = RigidBodyFactory::CreateConvexShape(vertices);
    }
    shared.splinters = new AnimatedClump();
    shared.splinters->LoadClump(ObjectFile("Holzkiste_zersplitter.dff").c_str(), textures.c_str());
    for (const char* animation : SPLINTER_ANIMATIONS)
        shared.splinters->AddAnimation(ObjectFile(animation).c_str());
}

void ReleaseShared()
{
    for (int kind = 0; kind < Crate::KIND_COUNT; kind++) {
        delete shared.models[kind];
        shared.models[kind] = nullptr;
        // Shapes are reference counted, so this gives up the shared hold instead of deleting them.
        if (shared.shapes[kind])
            shared.shapes[kind]->RemoveReference();
        shared.shapes[kind] = nullptr;
    }
    delete shared.splinters;
    shared.splinters = nullptr;
}

} // namespace

Crate::Crate()
{
    hitPoints = START_HIT_POINTS;
    // The old count is tested, so only the first crate loads. This must happen before a shared
    // model is picked or a body is built from a shared shape.
    if (shared.living++ == 0)
        LoadShared();
    clump = shared.models[type];
    CreateBody();
}

// The splinter clone goes before the splinter model whose animations it shares.
Crate::~Crate()
{
    DeleteSplinters();
    if (--shared.living == 0)
        ReleaseShared();
}

// Kinds 0 and 1 break; the metal crate (2) and the pallet (3) ignore damage.
bool Crate::Breaks() const
{
    return type < METAL_CRATE;
}

void Crate::DeleteSplinters()
{
    // Clears the pointer before the clone is deleted, as it would dangle otherwise. Callers that
    // need a model afterwards must set one themselves.
    if (clump == splinters)
        clump = nullptr;
    delete splinters;
    splinters = nullptr;
}

// Builds the body for the current type, so the type must be set first. An existing body is taken
// out of the engine before it is deleted.
void Crate::CreateBody()
{
    if (body) {
        HavokEngine::Instance()->RemoveRigidBody(body);
        delete body;
    }
    // A model that spans no volume has no shared shape: the prop body stands in with its small box.
    if (phys::Shape* shape = shared.shapes[type]) {
        body = RigidBodyFactory::CreateFromShape(shape, CRATE_MASS);
        // The cast to Object comes before the conversion to an integer, because a base class can
        // lie at a different address than the crate itself.
        body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(this)));
    } else {
        body = CreatePropBody(shared.models[type], this, CRATE_MASS);
    }
    // The metal crate cannot be moved.
    if (type == METAL_CRATE)
        body->GetEntity()->Fix();
    body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, 0));
}

void Crate::Serialize(Serializer* serializer, const char* name)
{
    int listedType = type;
    serializer->BeginSection("Crate", name);
    ListStartPose(serializer);
    serializer->Hint(KIND_HINT, "");
    serializer->Value("type", &listedType);
    serializer->EndSection();
    if (!serializer->IsReading())
        return;
    // Kinds run from 0 to 3, so -1 or 4 is reported and replaced by the present type. Loading then
    // goes on, and the start pose that was read still applies.
    if (listedType < 0 || listedType >= KIND_COUNT) {
        DebugWarning("Crate: type %d is not a crate kind; it keeps type %d\n", listedType, type);
        listedType = type;
    }
    // The clone goes while the clump may still point to it; then the new type is set, since both
    // the model and the body are chosen by it.
    DeleteSplinters();
    isDamaged = false;
    type = listedType;
    clump = shared.models[type];
    CreateBody();
    Reset();
}

void Crate::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    // A burst crate whose splinters are gone has no clump, but it still has its body.
    if (clump)
        clump->SetPosition(newPosition);
    body->SetPosition(newPosition);
    // Stopping the body keeps it from carrying its old motion on from the new place.
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    startPosition = newPosition;
}

void Crate::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    if (clump)
        clump->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    startRotation = newRotation;
}

void Crate::Reset()
{
    position = startPosition;
    rotation = startRotation;
    hitPoints = START_HIT_POINTS;
    DeleteSplinters();
    clump = shared.models[type];
    isDamaged = false;
    clump->SetPosition(startPosition);
    clump->SetRotation(startRotation);
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    // Bursting took the body out of the engine, so a reset has to put it back.
    HavokEngine::Instance()->AddRigidBody(body);
}

void Crate::Update(float dt)
{
    // Splinter time does not run down out of range, so the effect waits until the crate is in
    // range again.
    if (!IsInDisplayRange(1.0f))
        return;
    if (!isDamaged) {
        // While intact the physics body leads, and the crate and its model follow.
        rotation = body->GetRotation();
        position = body->GetPosition();
        clump->SetPosition(position);
        clump->SetRotation(rotation);
        clump->Update(dt);
        return;
    }
    if (splinterTime >= 0.0f) {
        splinterTime -= dt;
        // Once below zero the time is no longer counted, so the clone is deleted here once and the
        // clump becomes null.
        if (splinterTime < 0.0f)
            DeleteSplinters();
    }
    if (clump)
        clump->Update(dt);
}

void Crate::Render()
{
    if (!IsInDisplayRange(1.0f))
        return;
    if (!isDamaged) {
        // The model is shared by every crate of the kind: each poses it right before drawing.
        clump->SetPosition(position);
        clump->SetRotation(rotation);
        clump->Update(0.0f);
        clump->Render();
    } else if (splinterTime > 0.0f && clump) {
        RenderSplinters();
    }
}

void Crate::RenderSplinters()
{
    std::vector<gfx::Atomic*> atomics;
    clump->GetAtomics(atomics);
    // The atomics disappear from the highest index down. With 0.3 s left, 0 to 31 are drawn and 32
    // is not, since 32 / 104 is about 0.308.
    for (size_t i = 0; i < atomics.size() && float(i) * SPLINTER_FADE < splinterTime; i++)
        DrawAtomicInView(atomics[i]);
}

void Crate::TakeDamage(float amount)
{
    // A crate that has already burst ignores further damage, so it bursts only once. With 10
    // points left, damage of 4 leaves 6, while damage of 10 reaches zero and bursts it.
    if (hitPoints <= 0.0f)
        return;
    hitPoints -= amount;
    if (hitPoints > 0.0f)
        return;
    ExplosionManager::Instance()->AddEffect(EFFECT_TANK_EXPLOSION, position, EXPLOSION_SIZE);
    SoundEngine::Instance()->Play3D("explosion crate", &position);
    body->Activate();
    HavokEngine::Instance()->RemoveRigidBody(body);
    DeleteSplinters();
    clump = nullptr;
    // A clone of its own lets each burst crate play from its own start with its own animation.
    splinters = shared.splinters->Clone();
    splinters->SetAnimationControl(new AnimationControlForward);
    // The 3 is the length of SPLINTER_ANIMATIONS; the two must change together.
    splinters->SetAnimation(RandomInt(3));
    splinters->SetRotation(rotation);
    splinters->SetPosition(position);
    clump = splinters;
    splinterTime = SPLINTER_SECONDS;
    isDamaged = true;
}

void Crate::SerializeState(Serializer* serializer, const char* name)
{
    // The state starts as a copy of the body's values, which are written out or replaced by those
    // read. Only reading goes on to change the crate.
    BodyState bodyState = ListState(serializer, "Crate", name);
    if (!serializer->IsReading())
        return;
    // A crate read burst has no splinter time left: it shows nothing.
    clump = isDamaged ? nullptr : shared.models[type];
    splinterTime = 0.0f;
    bodyState.ApplyTo(body);
    if (isDamaged)
        HavokEngine::Instance()->RemoveRigidBody(body);
}

intptr_t Crate::OnMessage(int message, const void* data)
{
    // A bullet raises dust on every kind, including those that take no damage. A message without
    // data falls through to the base class.
    if (message == BULLET_HIT && data) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        if (Breaks())
            TakeDamage(hit->damage);
        ExplosionManager::Instance()->AddEffect(EFFECT_DUST, hit->point, DUST_SIZE);
    } else if (message == DAMAGE && data) {
        if (Breaks())
            TakeDamage(*static_cast<const float*>(data));
    } else {
        DestructibleProp::OnMessage(message, data);
    }
    return 0;
}
