#pragma once

// Prepares the player's start in the options for the options' level: every weapon cleared to a full clip,
// the weapons the player has earned by that level made available, and the start health.
void InitGameLevel();
