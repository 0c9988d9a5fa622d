#pragma once

#include "engine/Vector3.h"

#include <vector>

class GameElement;
class PlayDriver;
class PowerUp;

// A player fighting through the enemies of a group, as the levels whose scripts wait for groups to fall ask:
// the nearest enemy still standing first, closing in until it is in range and in sight, then aiming at it
// and firing until it is down; a health kit nearby when badly hurt; the next weapon when one runs dry.
namespace GroupFight
{

// The group's elements that are not destroyed, in the play state's order.
std::vector<GameElement*> Standing(int group);
// Fights from no farther than the range; false when time ran out or the player died first.
bool Clear(PlayDriver& play, int group, float range, float maxSeconds);
// The nearest pick-up within reach that the player can take (a health kit only when hurt), or only kits.
PowerUp* NearestPickUp(float reach, bool kitsOnly);
// Where the named element stands, or the origin when there is none.
Vector3 PositionOf(const char* name);

} // namespace GroupFight
