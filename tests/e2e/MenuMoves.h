#pragma once

#include "tests/support/GameHarness.h"

#include <functional>

class GameWW2Menu;

// A player's moves through the real menu state, with keys only: the arrow keys and Space.
namespace MenuMoves
{

// The current state when it is the menu, else null.
GameWW2Menu* Menu();
// The menu's page, -1 when the menu is not the current state.
int Page();
// Frames until done answers true, at most the given number; false when it never did.
bool FramesUntil(GameHarness& game, const std::function<bool()>& done, int maxFrames);
// The pointer into a corner, on no item.
void PointerAway(GameHarness& game);
// The pointer moved down the item's line until the menu selects the item; false when it never did.
bool PointAt(GameHarness& game, int item);
// The left button held as long as a player holds a click, then released.
void Click(GameHarness& game);
// Down so many times, then Space. A page opens with its first item selected (on the savegame pages none: the
// first is blocked), so that from there it chooses the item of that index; from nothing selected the one before.
void Choose(GameHarness& game, int downs);
// From the logo pages of the first start to the main menu, its fade-in done.
bool PassTheLogos(GameHarness& game);
// From the unpushed main menu: the quick-start word when it has not been typed yet, and "QUICK START"; true once
// the mission list is open, its first mission selected.
bool OpenTheMissionList(GameHarness& game);
// Frames until the level's play state shows its start screen; false when it never did.
bool WaitForTheStartScreen(GameHarness& game, int level);
// The mission list opened and the mission chosen; true once the level's play state shows its start screen.
bool StartMission(GameHarness& game, int level);
// From a running level: the pause menu and its "leave"; true once the main menu is back.
bool LeaveMission(GameHarness& game);

} // namespace MenuMoves
