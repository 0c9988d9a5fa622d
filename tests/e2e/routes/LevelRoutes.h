#pragma once

class PlayDriver;

// Each plays its level from the start screen (it presses Space itself) to the level's own win, through the
// keys and the mouse alone; true when the mission was won, false when the player could not get there.
bool PlayLevel01(PlayDriver& play);
// Level 1 from its start screen to the player on his feet on the ground where he landed.
bool PlayLevel01ToTheLanding(PlayDriver& play);
bool PlayLevel02(PlayDriver& play);
bool PlayLevel03(PlayDriver& play);
bool PlayLevel04(PlayDriver& play);
bool PlayLevel05(PlayDriver& play);
bool PlayLevel06(PlayDriver& play);
// Level 6's other way to its win: up the street to its far end.
bool PlayLevel06ToTheGoal(PlayDriver& play);
bool PlayLevel07(PlayDriver& play);
bool PlayLevel08(PlayDriver& play);
bool PlayLevel09(PlayDriver& play);
// Level 9 by a player whose aim wanders: he meets the squad pair by pair as he comes in sight of each, closing
// in when his bursts keep missing, and takes the med-kit when hurt.
bool PlayLevel09Unsteadily(PlayDriver& play);
bool PlayLevel10(PlayDriver& play);

// The route of the level (1 to 10); false for any other number.
bool PlayLevel(int level, PlayDriver& play);
