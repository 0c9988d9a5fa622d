#pragma once

#include "engine/Color.h"
#include "platform/gfx/Vector.h"

class LevelSettings;

// The light and air of a level: the sun, the two ambient lights, the haze and how far one sees.
struct Lighting {
    Color sun;
    float sunIntensity;
    float sunHeading;   // degrees about y
    float sunElevation; // degrees about x
    Color ambient;
    float ambientIntensity;
    Color fill;
    float fillIntensity;
    Color fog;
    float fogDistance;
    float farClip;
};

extern const Lighting SUMMER_AFTERNOON;

// The blocks of a level on foot: clip planes, lights, fogs, the free camera, the player's start on the
// ground (looking along +z) and the fourteen weapons.
void AddStandardLevelSettings(LevelSettings& settings, int level, const Lighting& lighting, const gfx::Vector& start);

// The blocks of level 1: the sky world's and the ground world's lights, fogs and free cameras, the
// on-foot controls in the cabin and on the ground, the parachute's fall speeds and the weapons.
void AddFlightSettings(LevelSettings& settings, const Lighting& sky, const Lighting& ground,
                       const gfx::Vector& cabinFloor, const gfx::Vector& landing);
