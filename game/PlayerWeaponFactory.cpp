/*
 * Chooses the class by index and returns a new weapon, with guns taking whatever the tests for
 * grenades and the bazooka leave.
 */
#include "game/PlayerWeaponFactory.h"

#include "game/BazookaWeapon.h"
#include "game/GrenadeWeapon.h"

namespace
{

constexpr int FIRST_GRENADE = 11;
constexpr int LAST_GRENADE = 12;
constexpr int BAZOOKA = 13;

} // namespace

PlayerWeapon* CreatePlayerWeapon(Clump* model, int index)
{
    // Index 11 becomes kind 0 and index 12 kind 1.
    if (index >= FIRST_GRENADE && index <= LAST_GRENADE)
        return new GrenadeWeapon(model, index - FIRST_GRENADE);
    if (index == BAZOOKA)
        return new BazookaWeapon(model);
    return new GunWeapon(model, index);
}
