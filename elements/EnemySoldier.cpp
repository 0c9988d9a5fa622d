/*
 * Creates a soldier, loads its model and lists its settings. The type number yields the file
 * names, and what is loaded for a type goes into tables shared by the live soldiers, which the
 * last destructor empties. LoadModel makes sure the shared model exists and gives the soldier a
 * placeholder; BindModel later swaps that for a clone, so the two must run in this order.
 * SetPosition and SetRotation change the start values and then reset, and reading the settings
 * ends with LoadModel and Reset, so the soldier starts over from what was read.
 */
#include "elements/EnemySoldier.h"

#include "elements/AnimatedClumpProxy.h"
#include "elements/CurrentLevel.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "physics/KitVector.h"
#include "physics/RagdollTest.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/Animation.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Shape.h"
#include "render/AnimatedClump.h"

#include <map>

namespace
{

FactoryRegistrar<GameElementFactory, EnemySoldier> registrar("EnemySoldier");

// The order is tied to the type numbers, which the settings store: type / 5 is the index here, and
// the first four factions are the enemy.
const char* const FACTIONS[8] = {"SoldatTrooper", "SoldatOfficer", "SSTrooper",  "SSOfficer",
                                 "GI1",           "GI2",           "SovTrooper", "SovOfficer"};
const char* const KIND_SUFFIXES[5] = {"_smg", "_mg", "_sniper", "_grenade", "_baz"};
// The order fixes the animation numbers that the behaviour code passes to the model: 0 walks, 1
// lies down, 2 runs, 3 aims.
const char* const ACTION_SUFFIXES[4] = {"_walk", "_lie", "_run", "_aim"};

struct Special {
    const char* model;
    std::vector<const char*> animations;
};

// Indexed by type - 40, so the last entry is the boss, type 43.
const Special SPECIALS[4] = {
    {"Characters\\Cutscenes\\cut1.dff", {"Characters\\Cutscenes\\cut1.anm"}},
    {"Characters\\Cutscenes\\cut2.dff", {"Characters\\Cutscenes\\cut2.anm"}},
    {"Characters\\Cutscenes\\cut3.dff", {"Characters\\Cutscenes\\cut3.anm"}},
    {"Characters\\HerrOber\\HerrOber_Walk.dff",
     {"Characters\\HerrOber\\HerrOber_Walk.anm", "Characters\\HerrOber\\HerrOber_Death.anm",
      "Characters\\HerrOber\\HerrOber_run.anm"}},
};

// The entries follow the type numbers from 0 to 43; a new type has to be added at the matching
// place.
const char* const TYPE_HINT =
    "combobox [Soldat Trooper SMG][Soldat Trooper MG][Soldat Trooper Sniper][Soldat Trooper Grenade]"
    "[Soldat Trooper Bazooka][Soldat Officer SMG][Soldat Officer MG][Soldat Officer Sniper][Soldat Officer Grenade]"
    "[Soldat Officer Bazooka][SS Trooper SMG][SS Trooper MG][SS Trooper Sniper][SS Trooper Grenade]"
    "[SS Trooper Bazooka][SS Officer SMG][SS Officer MG][SS Officer Sniper][SS Officer Grenade][SS Officer Bazooka]"
    "[G1 SMG][GI1 MG][GI1 Sniper][GI1 Grenade][GI1 Bazooka][GI2 SMG][GI2 MG][GI2 Sniper][GI2 Grenade]"
    "[GI2 Bazooka][Sov. Trooper SMG][Sov. Trooper MG][Sov. Trooper Sniper][Sov. Trooper Grenade]"
    "[Sov. Trooper Bazooka][Sov. Officer SMG][Sov. Officer MG][Sov. Officer Sniper][Sov. Officer Grenade]"
    "[Sov. Officer Bazooka][Cut 1][Cut 2][Cut 3][Boss]";
// The entries match the State values 0 to 7. The states from 100 up are entered by code and cannot
// be chosen here.
const char* const STATE_HINT =
    "combobox [standing][kneeling][lying][patrol walk][patrol run][dead][attacking][explode]";
const char* const POWER_UP_HINT =
    "combobox [NONE][bazooka][dp-28][f1limonka][gewehr43][luger][M1911A1][m1garand][mg42][model98][mp40][nagant]"
    "[ppsh-41][stiehlhandgranate][tommygun][DO NOT USE][DO NOT USE][DO NOT USE][health small][health big]"
    "[ammo bazooka][ammo dp-28][ammo f1limonka][ammo gewehr43][ammo luger][ammo M1911A1][ammo m1garand][ammo mg42]"
    "[ammo model98][ammo mp40][ammo nagant][ammo ppsh-41][ammo stiehlhandgranate][ammo tommygun]";

constexpr float MASS = 80.0f;
const Vector3 BOX_SIZE(0.5f, 1.8f, 0.5f);
constexpr float STANDING_HEIGHT = 1.8f;
constexpr int POWER_UP_KINDS = 33;
constexpr int AMMO_BAZOOKA = 19;

// Shared by every soldier from the first that needs them to the last one destroyed.
AnimatedClump* sharedModels[EnemySoldier::TYPE_COUNT] = {};
std::map<String, gfx::Animation*> animationCache;
// Counts constructed soldiers; the shared tables are freed when it returns to 0.
int soldierCount = 0;

// Guards the table lookups, since the type comes unchecked from the settings or from SetType.
bool IsType(int type)
{
    return type >= 0 && type < EnemySoldier::TYPE_COUNT;
}

// For types below 40 only. Type 7 gives faction 7 / 5 = 1 and weapon 7 % 5 = 2, hence
// "Characters\SoldatOfficer\SoldatOfficer_sniper".
String Prefix(int type)
{
    const char* faction = FACTIONS[type / 5];
    return String("Characters\\") + faction + "\\" + faction + KIND_SUFFIXES[type % 5];
}

String ModelFile(int type)
{
    return type < 40 ? Prefix(type) + ".dff" : String(SPECIALS[type - 40].model);
}

std::vector<String> AnimationFiles(int type)
{
    std::vector<String> files;
    if (type >= 40) {
        for (const char* name : SPECIALS[type - 40].animations)
            files.push_back(name);
    } else if (type % 5 == EnemySoldier::GRENADE) {
        // The grenade kinds have a single animation, number 0, so the numbers 1 to 3 do not exist
        // for them.
        files.push_back(Prefix(type) + ".anm");
    } else {
        for (const char* action : ACTION_SUFFIXES)
            files.push_back(Prefix(type) + action + ".anm");
    }
    return files;
}

String TexturePaths()
{
    return projectPath + "Characters\\" + texturePath + ";" + projectPath + "Weapons\\" + qualityName + "\\MP40\\";
}

void DeleteSharedData()
{
    // Taken by reference so that the table entry itself is cleared and a later soldier loads the
    // model again. The models go before the animations they refer to.
    for (AnimatedClump*& shared : sharedModels) {
        delete shared;
        shared = nullptr;
    }
    for (auto& entry : animationCache)
        delete entry.second;
    animationCache.clear();
}

// The listed item is the kind + 1; the three unused items stand for the bazooka's ammunition.
int UsableKind(int kind)
{
    // Item 15 of the list is kind 14 and becomes kind 19, the same as item 20, "ammo bazooka".
    return kind >= 14 && kind <= 16 ? AMMO_BAZOOKA : kind;
}

} // namespace

EnemySoldier::EnemySoldier()
{
    // Random starting values spread out the timers of soldiers created together.
    shoutTimer = 3.0f + 5.0f * RandomFloat();
    shotDelay = 0.5f + 2.0f * RandomFloat();
    patrolPath.Clear();
    // The path starts with a single point, which SetPosition then moves along with the start
    // position.
    patrolPath.AddPoint(Vector3());
    ++soldierCount;
    LoadModel();
    CreateBody();
    SetBodyHeight(STANDING_HEIGHT);
    // The pointer is stored as an Object*, so whoever reads the property must cast it back to that
    // type first.
    body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(this)));
    body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, 0));
    levelNumber = CurrentLevelNumber();
    Reset();
    // Registered last, so that no message reaches a soldier without model and body.
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

// The soldier's clone goes before the shared model it was made from.
EnemySoldier::~EnemySoldier()
{
    // Gives up the reference held since CreateBody, which SetBodyHeight needed for resizing the
    // box.
    bodyShape->RemoveReference();
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    delete ragdoll;
    delete model;
    modelBound = false;
    if (--soldierCount == 0)
        DeleteSharedData();
    MessageServer::Instance()->UnregisterListener(this);
}

EnemySoldier::Kind EnemySoldier::GetKind() const
{
    // Type 23 gives 23 % 5 = 3, GRENADE. The figures from 40 up and numbers outside the table
    // count as SPECIAL.
    return soldierType >= 0 && soldierType < 40 ? Kind(soldierType % 5) : SPECIAL;
}

int EnemySoldier::GetSoldierCount()
{
    return soldierCount;
}

AnimatedClump* EnemySoldier::GetSharedModel(int type)
{
    // Null also stands for a valid type that no soldier has loaded yet.
    return IsType(type) ? sharedModels[type] : nullptr;
}

int EnemySoldier::GetCachedAnimationCount()
{
    int count = 0;
    // A file that could not be read leaves a null entry in the cache, which is not counted.
    for (const auto& entry : animationCache)
        count += entry.second ? 1 : 0;
    return count;
}

void EnemySoldier::LoadAnimations()
{
    if (!IsType(soldierType))
        return;
    for (const String& name : AnimationFiles(soldierType)) {
        // The lookup inserts a null entry for a new name, and the reference lets the loaded
        // animation go straight into it. An entry still null is tried again on the next call.
        gfx::Animation*& cached = animationCache[name];
        if (!cached)
            cached = gfx::Animation::Read((projectPath + name).c_str());
    }
}

void EnemySoldier::LoadModel()
{
    String textures = TexturePaths();
    LoadAnimations();
    delete model;
    model = nullptr;
    modelBound = false;
    if (!IsType(soldierType)) {
        DebugMessageBox("unknown soldier type");
    } else if (!sharedModels[soldierType]) {
        AnimatedClump* shared = new AnimatedClump;
        shared->LoadClump((projectPath + ModelFile(soldierType)).c_str(), textures.c_str());
        // Relies on LoadAnimations having filled the cache above. The order of adding decides each
        // animation's number.
        for (const String& name : AnimationFiles(soldierType))
            shared->AddSharedAnimation(animationCache[name]);
        sharedModels[soldierType] = shared;
    }
    // Made for an unknown type as well, so that the soldier has a model object in any case.
    model = new AnimatedClumpProxy;
}

// A type outside the table has no shared model: the soldier gets an empty one of its own.
void EnemySoldier::BindModel()
{
    AnimatedClump* shared = GetSharedModel(soldierType);
    AnimatedClump* clone = shared ? shared->Clone() : new AnimatedClump;
    // The cast holds only while the model is still the placeholder, so this may run once after
    // each LoadModel; Update checks modelBound for that. The placeholder is deleted only after the
    // handover.
    static_cast<AnimatedClumpProxy*>(model)->HandOver(*clone);
    clone->SetTime(0.0f);
    delete model;
    model = clone;
    modelBound = true;
}

void EnemySoldier::CreateBody()
{
    Vector3 half = BOX_SIZE * 0.5f;
    // The shape is given half extents: the 0.5 x 1.8 x 0.5 box becomes 0.25, 0.9, 0.25.
    bodyShape = phys::BoxShape::Create(ToKit(half));
    body = RigidBodyFactory::CreateFromShape(bodyShape, MASS);
    body->SetPosition(position);
}

// Resizes the shape in place and keeps the offset from the feet to the box centre in step with it.
// A height of 1.3 gives a half extent and an offset of 0.65, so the bottom of the box stays level
// with the feet.
void EnemySoldier::SetBodyHeight(float height)
{
    Vector3 half = BOX_SIZE * 0.5f;
    half.y = height * 0.5f;
    bodyShape->SetHalfExtents(ToKit(half));
    bodyOffset = Vector3(0.0f, height * 0.5f, 0.0f);
}

void EnemySoldier::SetPosition(const Vector3& newPosition)
{
    // Must be worked out before the start position is overwritten. Moving the start from x = 2 to
    // x = 10 shifts a patrol point at x = 5 to x = 13.
    Vector3 offset = newPosition - startPosition;
    startPosition = newPosition;
    for (int i = 0; i < patrolPath.GetPointCount(); ++i)
        patrolPath.SetPoint(i, patrolPath.GetPoint(i) + offset);
    Reset();
}

void EnemySoldier::SetRotation(const Quaternion& newRotation)
{
    startRotation = newRotation;
    Reset();
}

void EnemySoldier::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("EnemySoldier", name);
    // Its listing resets as it is read, and the listing ends with another reset: only that one may drop.
    loading = serializer->IsReading();
    GameElement::Serialize(serializer, name);
    loading = false;
    serializer->Hint(TYPE_HINT, "");
    serializer->Value("Soldier Type", &soldierType);
    serializer->Hint(STATE_HINT, "");
    serializer->Value("Start State", &startState);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Value("Start Active", &startActive);
    serializer->Value("Shooting Distance", &shootingDistance);
    serializer->Value("Shooting Spread", &shootingSpread);
    serializer->Value("Activation Distance", &activationDistance);
    serializer->Value("Does Attack", &doesAttack);
    serializer->Value("Is Visible", &isVisible);
    serializer->Value("On Ground", &onGround);
    // The list counts from "NONE", so no power-up (-1) is item 0 and kind 0 is item 1.
    int item = powerUp + 1;
    serializer->Hint(POWER_UP_HINT, "");
    serializer->Value("Power up", &item);
    if (item < 0 || item > POWER_UP_KINDS) {
        DebugWarning("EnemySoldier: power-up item %d is not within 0..%d, keeping %d\n", item, POWER_UP_KINDS,
                     powerUp + 1);
        // An item out of range falls back to the power-up held before, so a bad number never gets
        // into powerUp.
        item = powerUp + 1;
    }
    powerUp = item - 1 >= 0 ? UsableKind(item - 1) : -1;
    serializer->Hint(STATE_HINT, "");
    serializer->Value("Patrol End", &patrolEnd);
    serializer->Value("patrol path", &patrolPath);
    serializer->EndSection();
    if (serializer->IsReading()) {
        // The type may have changed, so the model is replaced before the reset starts the soldier
        // from the new values.
        LoadModel();
        Reset();
    }
}
