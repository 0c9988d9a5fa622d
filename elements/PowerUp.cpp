/*
 * Runs a pickup from its place in the level to the moment the player takes it. The first instance
 * loads a model for each kind, each instance shows a clone of one of them, and the last instance
 * to go deletes the shared set. Update turns the clone, tests the player's distance and hands over
 * to Offer, which asks the player control and acts on its answer. The kind number ties the model
 * table, the choice list, the status texts and the stored settings together. LoadTexture has to
 * run before the first construction, because the constructor gives the glow its texture.
 */
#include "elements/PowerUp.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/TextManager.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "render/Billboard.h"
#include "render/Clump.h"
#include "render/TextureManager.h"
#include "sound/SoundEngine.h"

#include <vector>

namespace
{

FactoryRegistrar<GameElementFactory, PowerUp> registrar("PowerUp");

// Message ids are looked up once at start-up, so OnMessage only compares integers.
const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");

struct Kind {
    const char* modelFile;
    const char* textureFolder;
};

// The index into this table is the kind number that settings and savegames store, so moving or
// inserting an entry changes what existing data shows. The order also has to match KIND_HINT and
// the status texts. A new entry needs KIND_COUNT raised with it; a count raised without an entry
// leaves null paths at the end.
const Kind KINDS[PowerUp::KIND_COUNT] = {
    {"weapons\\bazooka\\bazooka_item.dff", "weapons\\bazooka\\"},
    {"weapons\\dp-28\\dp-28_item.dff", "weapons\\dp-28\\"},
    {"weapons\\f1limonka\\f1limonka_item.dff", "weapons\\f1limonka\\"},
    {"weapons\\gewehr43\\gewehr43_item.dff", "weapons\\gewehr43\\"},
    {"weapons\\luger\\luger_item.dff", "weapons\\luger\\"},
    {"weapons\\M1911A1\\M1911A1_item.dff", "weapons\\M1911A1\\"},
    {"weapons\\m1garand\\m1garand_item.dff", "weapons\\m1garand\\"},
    {"weapons\\mg42\\mg42_item.dff", "weapons\\mg42\\"},
    {"weapons\\model98\\model98_item.dff", "weapons\\model98\\"},
    {"weapons\\mp40\\mp40_item.dff", "weapons\\mp40\\"},
    {"weapons\\nagant\\nagant_item.dff", "weapons\\nagant\\"},
    {"weapons\\ppsh-41\\ppsh-41_item.dff", "weapons\\ppsh-41\\"},
    {"weapons\\stiehlhandgranate\\stiehlhandgranate_item.dff", "weapons\\stiehlhandgranate\\"},
    {"weapons\\tommygun\\tommygun_item.dff", "weapons\\tommygun\\"},
    {"weapons\\ammo\\ammo_bazooka.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_gewehr.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_pistole.dff", "weapons\\ammo\\"},
    {"items\\objects\\Health_Kit_small.dff", "items\\textures\\"},
    {"items\\objects\\Health_Kit_big.dff", "items\\textures\\"},
    {"weapons\\ammo\\ammo_bazooka.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_dp28.dff", "weapons\\ammo\\"},
    {"weapons\\f1limonka\\f1limonka_item.dff", "weapons\\f1limonka\\"},
    {"weapons\\ammo\\ammo_gewehr.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_pistole.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_m1911.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_m1.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_mg42.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_gewehr.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_mp40.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_nagant.dff", "weapons\\ammo\\"},
    {"weapons\\ammo\\ammo_ppsh41.dff", "weapons\\ammo\\"},
    {"weapons\\stiehlhandgranate\\stiehlhandgranate_item.dff", "weapons\\stiehlhandgranate\\"},
    {"weapons\\ammo\\ammo_thommygun.dff", "weapons\\ammo\\"},
};

// The position of a word in the list is the kind it selects: "luger" is the fifth and stands for
// kind 4. The three entries marked as not to be used hold places 14 to 16, so that the health kits
// stay at 17 and 18.
const char* const KIND_HINT =
    "combobox [bazooka][dp-28][f1limonka][gewehr43][luger][M1911A1][m1garand][mg42][model98][mp40][nagant]"
    "[ppsh-41][stiehlhandgranate][tommygun][DO NOT USE!][DO NOT USE!][DO NOT USE!][health small][health big]"
    "[ammo bazooka][ammo dp-28][ammo f1limonka][ammo gewehr43][ammo luger][ammo M1911A1][ammo m1garand]"
    "[ammo mg42][ammo model98][ammo mp40][ammo nagant][ammo ppsh-41][ammo stiehlhandgranate][ammo tommygun]";

constexpr float SPIN = PI * 45.0f / 180.0f; // radians per second
constexpr int TAKEN_TEXT = 1500;
constexpr int REFUSED_TEXT = 1800;
constexpr int UNUSABLE_TEXT = 1850;
constexpr int DUST = 1;
constexpr float DUST_SIZE = 0.6f;

// Shared by every power-up from the first construction to the last destruction.
int instanceCount = 0;
std::vector<Clump*> sharedModels;

// The listed path with the leading "weapons" replaced by "weapons\" and the quality word.
String InQualityFolder(const char* listed)
{
    // The offset 7 skips the word "weapons" but keeps the backslash after it, which then separates
    // the quality word from the rest. The listed path therefore has to begin with exactly that
    // word, which is why health kits take another route.
    return projectPath + "weapons\\" + qualityName + String(listed + 7);
}

bool IsHealthKit(int kind)
{
    // Health kits are told apart by the folder text in the table alone, so changing that text for
    // a kit would send its paths through InQualityFolder.
    return String(KINDS[kind].textureFolder) == "items\\textures\\";
}

void LoadSharedModels()
{
    // Models are added in the order of the kinds, because ShowKind uses the kind directly as the
    // index.
    for (int kind = 0; kind < PowerUp::KIND_COUNT; ++kind) {
        Clump* clump = new Clump;
        clump->LoadClump(PowerUp::ModelFile(kind).c_str(), PowerUp::TextureFolder(kind).c_str());
        sharedModels.push_back(clump);
    }
}

void DeleteSharedModels()
{
    for (Clump* clump : sharedModels)
        delete clump;
    sharedModels.clear();
}

void ShowStatusText(int textId)
{
    String text = TextManager::Instance()->GetText(textId, 0);
    MessageServer* server = MessageServer::Instance();
    server->Send(MessageServer::BROADCAST, server->GetMessageId("status text"), text.c_str());
}

} // namespace

Texture* PowerUp::glowTexture = nullptr;

String PowerUp::ModelFile(int kind)
{
    if (!IsKind(kind))
        return String();
    return IsHealthKit(kind) ? projectPath + KINDS[kind].modelFile : InQualityFolder(KINDS[kind].modelFile);
}

String PowerUp::TextureFolder(int kind)
{
    if (!IsKind(kind))
        return String();
    return IsHealthKit(kind) ? projectPath + "items\\" + texturePath : InQualityFolder(KINDS[kind].textureFolder);
}

void PowerUp::LoadTexture()
{
    String file = projectPath + "misc\\" + qualityName + "\\billboards\\powerup.bmp";
    glowTexture = TextureManager::Instance()->CreateTexture(file.c_str(), file.c_str());
}

void PowerUp::UnloadTexture()
{
    glowTexture = nullptr;
}

PowerUp::PowerUp()
{
    // The shared models have to exist before ShowKind clones one of them. Only the construction
    // that finds the count at 0 pays for the loading.
    if (instanceCount++ == 0)
        LoadSharedModels();
    ShowKind();
    glow = new Billboard;
    glow->Init(glowTexture, int(gfx::Blend::SourceAlpha), int(gfx::Blend::One));
    glow->SetColor(Color(1.0f, 1.0f, 1.0f, 0.6f));
    glow->SetSize(1.0f);
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

// The clone goes before the shared models it was made from.
PowerUp::~PowerUp()
{
    MessageServer::Instance()->UnregisterListener(this);
    delete glow;
    // The frames were attached to the clone, so they are released while it still exists.
    environmentFrames.Release();
    delete model;
    // Power-ups built after this point load the models again, with the quality setting of that
    // time, and need a new LoadTexture call for their glow.
    if (--instanceCount == 0) {
        DeleteSharedModels();
        glowTexture = nullptr;
    }
}

bool PowerUp::IsKind(int kind)
{
    return kind >= 0 && kind < KIND_COUNT;
}

// Replaces the clone by one of the current type and gives it the current pose. The type has to be
// in range, since it indexes the shared models unchecked; callers test it with IsKind first. In
// the constructor the model is still null, and deleting that does nothing.
void PowerUp::ShowKind()
{
    environmentFrames.Release();
    delete model;
    model = sharedModels[type]->Clone();
    environmentFrames.Attach(model);
    model->SetPosition(position);
    model->SetRotation(rotation);
}

void PowerUp::Serialize(Serializer* serializer, const char* name)
{
    // The value goes through a local copy, so that a number out of range never reaches the type.
    // When writing, the copy simply carries the current kind.
    int kind = type;
    serializer->BeginSection("PowerUp", name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Hint(KIND_HINT, "");
    serializer->Value("type", &kind);
    serializer->EndSection();
    if (!serializer->IsReading())
        return;
    if (IsKind(kind))
        type = kind;
    else
        DebugWarning("PowerUp: kind %d is not within 0..%d, keeping %d\n", kind, KIND_COUNT - 1, type);
    ShowKind();
    Reset();
}

void PowerUp::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    startPosition = newPosition;
    model->SetPosition(newPosition);
}

void PowerUp::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    startRotation = newRotation;
    model->SetRotation(newRotation);
}

void PowerUp::Render()
{
    if (!active)
        return;
    glow->Render();
    model->Render();
}

void PowerUp::Update(float dt)
{
    if (!active)
        return;
    // The spin changes only the current rotation, not the start rotation, so Reset returns to the
    // placed pose. At 45 degrees per second a full turn takes 8 seconds.
    rotation = rotation * Quaternion(SPIN * dt, VECTOR3_Y);
    model->SetRotation(rotation);
    model->Update(dt);
    glow->SetPosition(position);
    // Leaving the range clears the flag, so the next approach can be refused aloud again.
    if (Player::Instance()->DistanceTo(position) >= PICKUP_RANGE) {
        inside = false;
        return;
    }
    Offer();
}

// Repeated on every update in range, so a refused kit is taken once the control can use it; the refusal
// itself is told once per approach.
void PowerUp::Offer()
{
    PlayerControl* control = Player::Instance()->GetControl();
    if (!control)
        return;
    MessageServer* server = MessageServer::Instance();
    // The kind travels as the pointer value itself, not as an address, so the receiver has to
    // convert it back and must not dereference it. An answer of 1 means taken, 0 refused with a
    // text of the kind's own, and another value gives the general text.
    intptr_t answer = server->SendTo(control, server->GetMessageId("powerup"), reinterpret_cast<const void*>(type));
    if (answer == 1) {
        // Text ids are a base plus the kind: kind 18 gives 1518 when taken and 1818 when refused.
        // The highest kind, 32, reaches 1832 and stays below the general text at 1850.
        ShowStatusText(TAKEN_TEXT + type);
        active = false;
        SoundEngine::Instance()->Play3D("powerup taken", &position);
        // While inactive, Update returns before the distance test, so the flag keeps this value. A
        // power-up reset with the player still beside it therefore offers itself again, but a
        // refusal stays silent until the player has left.
        inside = true;
        return;
    }
    if (inside)
        return;
    SoundEngine::Instance()->Play3D("powerup not taken", &position);
    ShowStatusText(answer == 0 ? REFUSED_TEXT + type : UNUSABLE_TEXT);
    inside = true;
}

void PowerUp::Reset()
{
    position = startPosition;
    rotation = startRotation;
    model->SetPosition(position);
    model->SetRotation(rotation);
    active = true;
}

void PowerUp::SerializeState(Serializer* serializer, const char* name)
{
    bool reading = serializer->IsReading();
    // Reset comes before the values are read, because afterwards it would make a taken power-up
    // active again and discard the saved pose.
    if (reading)
        Reset();
    int kind = type;
    serializer->BeginSection("Powerup", name);
    GameElement::SerializeState(serializer, name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("active", &active);
    serializer->Value("type", &kind);
    serializer->Value("inside", &inside);
    serializer->EndSection();
    if (!reading)
        return;
    if (IsKind(kind))
        type = kind;
    else
        DebugWarning("PowerUp: saved kind %d is not within 0..%d, keeping %d\n", kind, KIND_COUNT - 1, type);
    // The new clone is made before the setters run, so they move the model that stays. Reset is
    // not called here, unlike in Serialize, as it would overwrite the active flag just read.
    ShowKind();
    SetPosition(position);
    SetRotation(rotation);
}

void PowerUp::SetType(int kind)
{
    if (!IsKind(kind)) {
        DebugWarning("PowerUp: kind %d is not within 0..%d, keeping %d\n", kind, KIND_COUNT - 1, type);
        return;
    }
    type = kind;
    ShowKind();
    Reset();
}

intptr_t PowerUp::OnMessage(int message, const void* data)
{
    // A bullet hit without data is ignored, since the place for the dust comes from that data.
    // Hits do not change the power-up itself.
    if (message == RESET_GAME)
        Reset();
    else if (message == BULLET_HIT && data)
        ExplosionManager::Instance()->AddEffect(DUST, static_cast<const BulletHitInfo*>(data)->point, DUST_SIZE);
    return 0;
}
