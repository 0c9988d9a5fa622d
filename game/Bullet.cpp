/*
 * Moves a shot and reports what it runs into. Update advances the position, keeps the old one as
 * the start of the step and has TestHit check that segment; the nearer hit goes through DeliverHit
 * as a message or a dust puff, with a sound, and ends the flight. SetPosition and SetVelocity
 * prepare a record before it flies, since Render builds the streak from the step and from the side
 * vector that SetVelocity works out.
 */
#include "game/Bullet.h"

#include "engine/GameElement.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/ProjectileManager.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "platform/gfx/Immediate.h"
#include "render/RenderStateSaver.h"
#include "render/Texture.h"
#include "sound/SoundEngine.h"

#include <iterator>

namespace
{

constexpr float MAX_TRACER_LENGTH = 2.0f;
constexpr float TRACER_HALF_WIDTH = 0.0015f;
constexpr uint32_t TRACER_COLOUR = 0x96FFFFFF;
const char* const HIT_SOUNDS[] = {"bullet hit 1", "bullet hit 2", "bullet hit 3", "bullet hit 4"};
constexpr float DUST_SIZE = 0.4f;

const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");

} // namespace

void Bullet::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    previousPosition = newPosition;
}

void Bullet::SetVelocity(const Vector3& newVelocity)
{
    velocity = newVelocity;
    Vector3 direction = newVelocity;
    // A shot without speed has no direction, so its side is zero and the streak has no width.
    if (direction.Normalize(1e-6f) == 0.0f) {
        side = VECTOR3_ZERO;
        return;
    }
    // Across the flight, in the horizontal plane where there is one; a vertical shot takes the x axis.
    Vector3 up = VECTOR3_Y - direction * VECTOR3_Y.Dot(direction);
    // Flight along z leaves up at (0, 1, 0) and makes side (1, 0, 0). Flight straight up leaves
    // nothing of the y axis, so x steps in and side becomes (0, 0, 1).
    if (up.Normalize(1e-4f) == 0.0f)
        up = VECTOR3_X - direction * VECTOR3_X.Dot(direction);
    up.Normalize(1e-6f);
    side = up.Cross(direction);
}

void Bullet::Update(float dt)
{
    if (lifetime <= 0.0f)
        return;
    previousPosition = position;
    position += velocity * dt;
    viewPosition += viewVelocity * dt;
    justCreated = false;
    // Averages the shot with a second point that flies along the view: a velocity component of 0
    // against 8 becomes 4, then 6, then 7. The pull goes by the number of updates, not by time.
    if (converge) {
        position = position * 0.5f + viewPosition * 0.5f;
        velocity = velocity * 0.5f + viewVelocity * 0.5f;
    }
    if (TestHit())
        lifetime = -1.0f;
    // Counted down after the test, so the update in which the time runs out still moves and tests
    // its whole step.
    lifetime -= dt;
}

bool Bullet::TestHit()
{
    PlayerControl* control = Player::Instance()->GetControl();
    RaycastResult playerHit;
    bool hitPlayer =
        control && static_cast<Object*>(control) != shooter && control->HitTest(previousPosition, position, &playerHit);
    // The player is hit only through its own test: the world test passes through the character's phantom.
    RaycastResult worldHit;
    bool hitWorld = Raycaster::Instance()->CastRay(previousPosition, position, worldHit, false);
    // Both fractions run along the same segment, so the smaller one is the nearer hit; a tie goes
    // to the player.
    if (hitPlayer && (!hitWorld || playerHit.fraction <= worldHit.fraction))
        DeliverHit(playerHit, true);
    else if (hitWorld)
        DeliverHit(worldHit, EntityHasProperty(worldHit.collidable, PROPERTY_PLAYER_CAR));
    else
        return false;
    return true;
}

void Bullet::DeliverHit(const RaycastResult& hit, bool onPlayer)
{
    Vector3 direction = velocity;
    direction.Normalize(1e-6f);
    BulletHitInfo info{hit.point, direction, damage};
    MessageServer* messages = MessageServer::Instance();
    // Also true for a hit on the player's car, so the control receives that hit too.
    if (onPlayer) {
        if (PlayerControl* control = Player::Instance()->GetControl())
            messages->SendTo(control, BULLET_HIT, &info);
    } else if (GameElement* element = dynamic_cast<GameElement*>(EntityGetOwner(hit.collidable))) {
        messages->SendTo(element, BULLET_HIT, &info);
    } else {
        ExplosionManager::Instance()->AddEffect(EFFECT_DUST, hit.point, DUST_SIZE);
    }
    SoundEngine::Instance()->Play3D(HIT_SOUNDS[RandomInt(int(std::size(HIT_SOUNDS)))], &position);
}

bool Bullet::GetTracer(Vector3& from, Vector3& to) const
{
    if (!tracer || lifetime <= 0.0f || justCreated)
        return false;
    Vector3 streak = position - previousPosition;
    // A step of 5 units is cut to 2, and one of 1 unit is drawn whole.
    if (streak.Length() > MAX_TRACER_LENGTH) {
        streak.Normalize();
        streak = streak * MAX_TRACER_LENGTH;
    }
    from = previousPosition;
    to = previousPosition + streak;
    return true;
}

void Bullet::Render()
{
    Texture* texture = ProjectileManager::Instance()->GetTracerTexture();
    Vector3 from;
    Vector3 to;
    if (!texture || !texture->GetRaster() || !GetTracer(from, to))
        return;
    Vector3 width = side * TRACER_HALF_WIDTH;
    const Vector3 corners[4] = {from + width, from - width, to - width, to + width};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    gfx::Vertex3D vertices[4];
    for (int i = 0; i < 4; i++) {
        vertices[i].position = {corners[i].x, corners[i].y, corners[i].z};
        vertices[i].colour = TRACER_COLOUR;
        vertices[i].u = us[i];
        vertices[i].v = vs[i];
    }
    RenderStateSaver saver;
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(texture->GetRaster()));
    saver.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
    saver.Set(gfx::RenderState::VertexAlpha, false);
    // With both factors at one the streak is added to the picture, so black texels leave it
    // unchanged.
    saver.Set(gfx::RenderState::SourceBlend, gfx::StateValue(gfx::Blend::One));
    saver.Set(gfx::RenderState::DestBlend, gfx::StateValue(gfx::Blend::One));
    saver.Set(gfx::RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    saver.Set(gfx::RenderState::ZTest, true);
    saver.Set(gfx::RenderState::ZWrite, false);
    saver.Set(gfx::RenderState::TextureAddress, gfx::StateValue(gfx::TextureAddress::Clamp));
    if (gfx::Im3D::Transform(vertices, 4, nullptr, 0)) {
        const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, triangles, 6);
        gfx::Im3D::End();
    }
}
