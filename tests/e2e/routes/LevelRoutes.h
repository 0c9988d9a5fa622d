#pragma once

class PlayDriver;

// Each plays its level from the start screen (it presses Space itself) to its win, through the keys and the
// mouse alone; true when the mission was won.
bool PlayLevel04(PlayDriver& play);
bool PlayLevel06(PlayDriver& play);
// Level 6's other way to its win: up the street to its far end.
bool PlayLevel06ToTheGoal(PlayDriver& play);
