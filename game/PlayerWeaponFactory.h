#pragma once

class Clump;
class PlayerWeapon;

// Makes the on-foot player's weapon of an index (0 to 13) on its model, which the weapon then owns.
using PlayerWeaponFactory = PlayerWeapon* (*)(Clump* model, int index);

// The weapon class of each index: guns for all fourteen until the grenades and the bazooka have theirs.
PlayerWeapon* CreatePlayerWeapon(Clump* model, int index);
