#pragma once

class Clump;
class PlayerWeapon;

// Makes the on-foot player's weapon of an index (0 to 13) on its model, which the weapon then owns.
using PlayerWeaponFactory = PlayerWeapon* (*)(Clump* model, int index);

// The weapon class of each index: guns up to 10, the two grenades at 11 and 12, the bazooka at 13.
PlayerWeapon* CreatePlayerWeapon(Clump* model, int index);
