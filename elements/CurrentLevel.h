#pragma once

// The level number of the current play state; 0 while no play state is current (a pushed menu, the tools).
int CurrentLevelNumber();
