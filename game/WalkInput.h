#pragma once

// The walking keys as the player's body and hands feel them.

// -1, 0 or 1 from two opposing actions; the second wins when both are held.
float InputAxis(const char* plus, const char* minus);
// The ground the walking keys cover in a frame, for the weapon's bob and the footsteps: 5 per second,
// doubled while running, and no more on a diagonal than straight on.
float WalkStep(float dt);
