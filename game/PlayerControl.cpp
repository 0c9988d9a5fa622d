/*
 * Shared helpers that the derived controls call from their own overrides: claiming the input and
 * the mouse, testing a segment against an upright cylinder, and handling a vehicle's messages. The
 * last two are static and read no control state, so the caller passes in its shape or message.
 * Harm goes to the Player singleton, which keeps the health whichever control is current.
 */
#include "game/PlayerControl.h"

#include "engine/Cylinder.h"
#include "engine/InputController.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "physics/Raycaster.h"

namespace
{

constexpr float VEHICLE_HIT_MARKER_DISTANCE = 20.0f;

} // namespace

bool PlayerControl::ActivateInput()
{
    InputController::Instance()->RegisterInputListener(this);
    InputController::Instance()->StartMapping("mouse");
    return true;
}

bool PlayerControl::DeactivateInput()
{
    InputController::Instance()->UnregisterInputListener(this);
    InputController::Instance()->StopMapping("mouse");
    return true;
}

bool PlayerControl::HitTestCylinder(const Vector3& from, const Vector3& to, const Vector3& centre, float height,
                                    float radius, RaycastResult* out)
{
    Segment segment{from, to - from};
    // The axis is world up whatever the control's rotation, so a tilted vehicle is still tested as
    // an upright shape.
    Cylinder cylinder{centre, VECTOR3_Y, height, radius, true};
    int count = 0;
    Vector3 points[2];
    if (!IntersectSegmentCylinder(segment, cylinder, count, points) || count == 0)
        return false;
    // The result is written only from here on; after a miss the caller's struct is untouched.
    out->point = points[0];
    out->normal = VECTOR3_Y;
    out->collidable = nullptr;
    out->fraction = 0.0f;
    return true;
}

intptr_t PlayerControl::OnVehicleMessage(int message, const void* data)
{
    // Both messages are read through this pointer, so null is dropped before any cast.
    if (!data)
        return 0;
    MessageServer* server = MessageServer::Instance();
    Player* player = Player::Instance();
    // TakeDamage divides by the divisor. With a divisor of 2, a bullet of 10 costs 5 health, while
    // a "damage" of 10 is first doubled to 20 and costs the full 10.
    if (message == server->GetMessageId("bullet hit")) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        GameWW2* game = GameWW2::Current();
        if (game && game->GetHud())
            game->GetHud()->AddHitMarker(hit->point - hit->direction * VEHICLE_HIT_MARKER_DISTANCE);
        player->TakeDamage(hit->damage);
    } else if (message == server->GetMessageId("damage"))
        player->TakeDamage(*static_cast<const float*>(data) * player->damageDivisor);
    return 0;
}
