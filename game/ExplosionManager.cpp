/*
 * Runs the visible and physical results of explosions and gunfire. Effects and damage areas are
 * added at any time, aged by Update and dropped when they run out, while muzzle flashes come from
 * a fixed pool that Init fills. Damage and blasts act at once: both gather the bodies near a point
 * through a temporary phantom, scale their strength down with distance and treat the player
 * separately. Render only sorts what is showing into the ordering table, so Init must have run
 * before anything is drawn.
 */
#include "game/ExplosionManager.h"

#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/MuzzleFlash.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "physics/AabbPhantomObject.h"
#include "physics/HavokEngine.h"
#include "physics/KitVector.h"
#include "physics/RigidBody.h"
#include "platform/gfx/RenderState.h"
#include "platform/phys/Body.h"
#include "platform/phys/World.h"
#include "render/OrderingTable.h"
#include "render/RenderEngine.h"
#include "render/RenderWare.h"
#include "render/TextureManager.h"

#include <algorithm>

namespace
{

// Both ids are fetched during static initialization, so the message server has to work before main
// starts.
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");
const int PLAYER_SHAKE = MessageServer::Instance()->GetMessageId("player shake");

constexpr int BUCKET_COUNT = 256;
constexpr float NEAREST_DISTANCE = -30.0f;
constexpr float FARTHEST_DISTANCE = 300.0f;
constexpr float SHAKE_DISTANCE = 10.0f;
constexpr float FLASH_FADE_START = 20.0f;
constexpr float FLASH_FADE_RATE = 0.05f;
// Alpha per second: a puff starting at 1 is gone after half a second.
constexpr float PUFF_FADE_RATE = 2.0f;
// Closer than this the direction away from the centre is undefined or unreliable, so the body gets
// no push.
constexpr float NO_PUSH_DISTANCE = 0.01f;
constexpr float LEAST_IMPULSE = 0.01f;
constexpr int MUZZLE_FLASH_COUNT = 64;
constexpr float MUZZLE_FLASH_SIZE = 0.3f;

const int ADDITIVE = int(gfx::Blend::One);
const int ALPHA = int(gfx::Blend::InverseSourceAlpha);
const int SOURCE = int(gfx::Blend::SourceAlpha);

// The animation of an effect type's sheet.
struct EffectSheet {
    const char* folder;
    const char* file;
    const char* mask;
    int destinationBlend;
    int grid;
    // May be fewer than the grid has cells: a grid of 8 has 64 cells, of which 56 are played.
    int frames;
    float framesPerSecond;
    float angle;
};

// Indexed by EffectType, so the rows must stay in the order of that enum.
const EffectSheet SHEETS[EFFECT_TYPE_COUNT] = {
    {"\\Explosions\\", "explo_panzer.bmp", "explo_panzer_alpha.bmp", ADDITIVE, 8, 56, 60.0f, PI / 4.0f},
    {"\\Explosions\\", "dust.bmp", "dust_alpha.bmp", ALPHA, 4, 16, 40.0f, 0.0f},
    {"\\Explosions\\", "bazooka_partikel.bmp", "bazooka_partikel.bmp", ALPHA, 1, 1, 0.0f, 0.0f},
    {"\\Explosions\\", "blood.bmp", "blood_alpha.bmp", ALPHA, 4, 16, 40.0f, 0.0f},
    {"\\Explosions\\", "explo_ground.bmp", "explo_ground_alpha.bmp", ALPHA, 8, 56, 40.0f, PI / 4.0f},
    {"\\Explosions\\", "explo_effekt.bmp", "explo_effekt.bmp", ADDITIVE, 8, 56, 55.0f, PI / 4.0f},
    {"\\GunFire\\", "Gun_Fire.bmp", "Gun_Fire_alpha.bmp", ADDITIVE, 4, 16, 40.0f, 0.0f},
};

// The body gives its centre of mass in its own space; it is rotated and then moved into the world,
// where blast and damage distances are measured.
Vector3 CentreOfMass(phys::Body* body)
{
    phys::Transform pose = body->GetTransform();
    return FromKit(pose.rotation).Rotate(FromKit(body->GetCenterOfMass())) + FromKit(pose.position);
}

// The movable bodies overlapping the box of half-size radius / 2, each with a reference of its own: the
// handlers of the messages sent for them may take bodies out of the world or add new phantoms.
std::vector<phys::Body*> CollectBodies(const Vector3& position, float radius)
{
    std::vector<phys::Body*> bodies;
    phys::World* world = HavokEngine::Instance()->GetWorld();
    // Without a physics world the list is empty, and a caller goes on to the player alone.
    if (!world)
        return bodies;
    // With a radius of 10 the box reaches 5 to each side. A large body may overlap it while its
    // centre of mass lies beyond the radius, which is why callers still test the sign or size of
    // their result.
    Vector3 half(radius * 0.5f, radius * 0.5f, radius * 0.5f);
    AabbPhantomObject* phantom = new AabbPhantomObject(position - half, position + half);
    world->AddPhantom(phantom);
    // The references are taken while the phantom still lists the overlaps; the caller must release
    // each body once with RemoveReference.
    for (phys::Collidable* collidable : phantom->GetOverlapping()) {
        collidable->AddReference();
        bodies.push_back(collidable->GetBody());
    }
    world->RemovePhantom(phantom);
    phantom->RemoveReference();
    return bodies;
}

// Asked again for each body just before use, since a message sent for an earlier one may have
// removed it. The first test keeps a body without a world from matching an engine without one.
bool InWorld(phys::Body* body)
{
    return body->GetWorld() && body->GetWorld() == HavokEngine::Instance()->GetWorld();
}

// The value travels by address, as receivers of these messages expect a pointer to a float.
// Without a current control nothing is sent.
void SendToPlayer(int message, float value)
{
    if (PlayerControl* control = Player::Instance()->GetControl())
        MessageServer::Instance()->SendTo(control, message, &value);
}

void SetHudFlash(float intensity)
{
    GameWW2* game = GameWW2::Current();
    if (game && game->GetHud())
        game->GetHud()->explosionFlashIntensity = intensity;
}

// Reads type, position and size from the effect, so these must be filled in first.
void SetUpBillboard(ExplosionEffect& effect, Texture* texture)
{
    const EffectSheet& sheet = SHEETS[effect.type];
    AnimatedBillboard& billboard = effect.billboard;
    billboard.Init(texture, SOURCE, sheet.destinationBlend);
    if (effect.type == EFFECT_DUST)
        billboard.SetColor(Color::FromBytes(164, 140, 82));
    billboard.SetPosition(effect.position);
    billboard.SetSize(effect.size);
    billboard.SetGrid(sheet.grid, sheet.grid);
    billboard.frameCount = sheet.frames;
    billboard.speed = sheet.framesPerSecond;
    billboard.SetAngle(effect.type == EFFECT_SMOKE_PUFF ? RandomFloat() * TWO_PI : sheet.angle);
    // One pass through the sheet, after which UpdateEffects can find the billboard finished and
    // drop the effect.
    billboard.loop = false;
    billboard.SetFrame(0);
}

} // namespace

// The view direction must have length 1 for the dot product over the distance to be a cosine.
// Straight ahead at 30 units the result is 1 - 10 * 0.05 = 0.5.
float ExplosionFlashIntensity(const Vector3& offset, const Vector3& viewDirection)
{
    float distance = offset.Length();
    // Also keeps the division below from dividing by zero.
    if (distance <= 0.0f)
        return 1.0f;
    float intensity = std::max(offset.Dot(viewDirection) / distance, 0.0f);
    if (distance >= FLASH_FADE_START)
        intensity *= 1.0f - std::min((distance - FLASH_FADE_START) * FLASH_FADE_RATE, 1.0f);
    return intensity;
}

ExplosionManager::ExplosionManager() = default;

ExplosionManager::~ExplosionManager()
{
    Exit();
}

bool ExplosionManager::Init()
{
    String effectsFolder = projectPath + "Misc\\" + qualityName;
    for (int type = 0; type < EFFECT_TYPE_COUNT; type++) {
        const EffectSheet& sheet = SHEETS[type];
        String file = effectsFolder + sheet.folder + sheet.file;
        String mask = effectsFolder + sheet.folder + sheet.mask;
        textures[type] = TextureManager::Instance()->CreateTexture(file.c_str(), mask.c_str());
    }
    // Deleting the old table and emptying the pool lets Init run again without leaking or doubling
    // them.
    delete orderingTable;
    orderingTable = new OrderingTable(BUCKET_COUNT, NEAREST_DISTANCE, FARTHEST_DISTANCE);
    muzzleFlashes.clear();
    shownFlashes = 0;
    // The whole pool is made here, so asking for a flash during play allocates nothing.
    for (int i = 0; i < MUZZLE_FLASH_COUNT; i++) {
        auto flash = std::make_unique<MuzzleFlash>();
        flash->Init(textures[EFFECT_MUZZLE_FIRE], SOURCE, ADDITIVE);
        flash->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
        flash->SetColor(COLOR_WHITE);
        flash->SetSize(MUZZLE_FLASH_SIZE);
        flash->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        flash->SetAngle(PI / 4.0f);
        muzzleFlashes.push_back(std::move(flash));
    }
    return true;
}

// Can be called repeatedly: the destructor calls it again after a level has already done so.
bool ExplosionManager::Exit()
{
    effects.clear();
    damageAreas.clear();
    muzzleFlashes.clear();
    shownFlashes = 0;
    delete orderingTable;
    orderingTable = nullptr;
    for (Texture*& texture : textures)
        texture = nullptr;
    return true;
}

// The returned pointer survives later additions, because the list holds pointers and not the
// effects themselves. It dies when Update drops the effect or Exit clears the list, so callers
// should set their fields right away. The type must be below EFFECT_TYPE_COUNT, as it indexes the
// textures and sheets unchecked.
ExplosionEffect* ExplosionManager::AddEffect(int type, const Vector3& position, float size)
{
    auto effect = std::make_unique<ExplosionEffect>();
    effect->type = type;
    effect->position = position;
    effect->size = size;
    SetUpBillboard(*effect, textures[type]);
    effects.push_back(std::move(effect));
    if (type == EFFECT_GROUND_EXPLOSION) {
        RenderWare* renderWare = RenderWare::Instance();
        // The camera looks along its own z axis, turned here into world space.
        Vector3 view = *renderWare->GetCameraOrientation() * Vector3(0.0f, 0.0f, 1.0f);
        float intensity = ExplosionFlashIntensity(position - *renderWare->GetCameraPosition(), view);
        // A zero is not written, so an explosion behind the camera leaves a flash already on the
        // HUD alone.
        if (intensity > 0.0f)
            SetHudFlash(intensity);
    }
    return effects.back().get();
}

void ExplosionManager::AddDamageArea(const Vector3& position, float radius, float damagePerSecond, float duration)
{
    damageAreas.push_back({position, radius, damagePerSecond, duration});
}

void ExplosionManager::ApplyDamage(const Vector3& position, float radius, float amount)
{
    for (phys::Body* body : CollectBodies(position, radius)) {
        // Bodies whose owner is not a game element, or that have no owner, give null and are
        // passed over.
        GameElement* element = InWorld(body) ? dynamic_cast<GameElement*>(EntityGetOwner(body)) : nullptr;
        if (element) {
            // With radius 10, amount 50 and a centre of mass 4 units away, the damage is 6 / 10 *
            // 50 = 30.
            float damage = (radius - (position - CentreOfMass(body)).Length()) / radius * amount;
            if (damage > 0.0f)
                MessageServer::Instance()->SendTo(element, DAMAGE, &damage);
        }
        // Released for skipped bodies too, since each one was collected with a reference.
        body->RemoveReference();
    }
    // The player is measured by distance alone, so damage reaches out to the full radius and not
    // just to the box.
    float damage = (radius - Player::Instance()->DistanceTo(position)) / radius * amount;
    if (damage > 0.0f)
        SendToPlayer(DAMAGE, damage);
}

void ExplosionManager::Blast(const Vector3& position, float radius, float strength)
{
    for (phys::Body* body : CollectBodies(position, radius)) {
        if (InWorld(body) && !body->HasProperty(PROPERTY_NOT_PUSHED)) {
            Vector3 away = CentreOfMass(body) - position;
            float distance = away.Length();
            // With radius 10 and strength 100, a body 2.5 units away gets an impulse of 75.
            float impulse = (radius - distance) / radius * strength;
            if (distance >= NO_PUSH_DISTANCE && impulse > LEAST_IMPULSE) {
                // A body at rest may be asleep in the simulation, so it is woken before the push.
                body->Activate();
                body->ApplyLinearImpulse(ToKit(away / distance * impulse));
            }
        }
        body->RemoveReference();
    }
    // The shake depends on neither radius nor strength: 4 units away it is always 0.6.
    float distance = Player::Instance()->DistanceTo(position);
    if (distance < SHAKE_DISTANCE)
        SendToPlayer(PLAYER_SHAKE, std::clamp(1.0f - distance * 0.1f, 0.0f, 1.0f));
}

void ExplosionManager::AddMuzzleFlash(const Vector3& position, float size)
{
    // Takes the first free flash; shown marks it as taken and fresh carries it through the next
    // update.
    for (const std::unique_ptr<MuzzleFlash>& flash : muzzleFlashes) {
        if (flash->shown)
            continue;
        flash->SetPosition(position);
        flash->SetSize(size);
        flash->shown = true;
        flash->fresh = true;
        shownFlashes++;
        return;
    }
}

// Damage areas come last, so an effect added by a damage handler is first aged in the following
// update.
void ExplosionManager::Update(float dt)
{
    UpdateEffects(dt);
    UpdateMuzzleFlashes(dt);
    UpdateDamageAreas(dt);
}

// The soldiers ask for their flashes in the world's update, before this one: a flash shows in the frame it was
// asked for and is free again at the next, drawn or not.
void ExplosionManager::UpdateMuzzleFlashes(float dt)
{
    // Stops as soon as no shown flash is left, so the count must change together with each shown
    // flag.
    for (size_t i = 0; i < muzzleFlashes.size() && shownFlashes > 0; i++) {
        MuzzleFlash* flash = muzzleFlashes[i].get();
        if (!flash->shown)
            continue;
        if (flash->fresh) {
            flash->fresh = false;
            flash->Update(dt);
        } else {
            flash->shown = false;
            shownFlashes--;
        }
    }
}

void ExplosionManager::UpdateEffects(float dt)
{
    // The index stays put after an erase, because the next effect has moved into the freed slot.
    for (size_t i = 0; i < effects.size();) {
        ExplosionEffect& effect = *effects[i];
        effect.delay -= dt;
        if (effect.delay <= 0.0f)
            effect.billboard.Update(dt);
        if (effect.type == EFFECT_SMOKE_PUFF) {
            effect.position += effect.velocity * dt;
            effect.alpha -= PUFF_FADE_RATE * dt;
            effect.size += effect.growth * dt;
            effect.angle += effect.spin * dt;
            effect.billboard.SetAlpha(effect.alpha);
            effect.billboard.SetSize(effect.size);
            effect.billboard.SetPosition(effect.position);
            effect.billboard.SetAngle(effect.angle);
        }
        // The puff's single picture has a rate of 0, so fading is what ends it; other types
        // normally end with their animation.
        if (effect.billboard.IsFinished() || effect.alpha < 0.0f)
            effects.erase(effects.begin() + long(i));
        else
            i++;
    }
}

// A handler of "damage" may add damage areas (a barrel going off): they join the pass behind this one.
void ExplosionManager::UpdateDamageAreas(float dt)
{
    // Indexed, with the size read each time and the area copied, because an area added by a
    // handler can reallocate the list and would leave a reference or iterator dangling.
    for (size_t i = 0; i < damageAreas.size(); i++) {
        DamageArea area = damageAreas[i];
        ApplyDamage(area.position, area.radius, area.damagePerSecond * dt);
    }
    // Time is taken off after the damage, so an area acts at least once: a duration of 0.5 with
    // steps of 0.2 deals damage in three updates.
    for (DamageArea& area : damageAreas)
        area.timeLeft -= dt;
    std::erase_if(damageAreas, [](const DamageArea& area) { return area.timeLeft <= 0.0f; });
}

void ExplosionManager::Render(RenderEngine* renderEngine)
{
    if (!orderingTable)
        return;
    // The table holds bare pointers to billboards and flashes, so it is refilled for each frame
    // from those still alive.
    orderingTable->Clear();
    for (const std::unique_ptr<ExplosionEffect>& effect : effects)
        if (effect->delay <= 0.0f)
            orderingTable->Insert(&effect->billboard, effect->billboard.GetCameraDistance());
    if (shownFlashes > 0)
        for (const std::unique_ptr<MuzzleFlash>& flash : muzzleFlashes)
            if (flash->shown)
                orderingTable->Insert(flash.get(), flash->GetCameraDistance());
    renderEngine->Add(orderingTable);
}
