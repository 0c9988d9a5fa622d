#include "game/PlayerWeaponFactory.h"

#include "game/GunWeapon.h"

PlayerWeapon* CreatePlayerWeapon(Clump* model, int index)
{
    return new GunWeapon(model, index);
}
