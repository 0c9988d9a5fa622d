#pragma once

class PlayDriver;

// Each plays its level from the start screen (it presses the space bar itself) to the level's own win, as a
// player at the keyboard and the mouse; false when it could not get there.
bool PlayLevel03(PlayDriver& play);
bool PlayLevel07(PlayDriver& play);
