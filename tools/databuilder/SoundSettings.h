#pragma once

#include "engine/String.h"

#include <vector>

class LevelSettings;

// One effect of the play state and the sample it plays; the sample carries the effect's name.
struct SoundEntry {
    String effect;
    String fileName; // as the game opens it, from the game directory
    int flags;       // 1 volume control, 2 frequency control, 16 streamed
    float volume;
    float maxDistance; // 0: heard everywhere
};

// The "Sample Manager" and "Sound Engine" blocks of every level's settings file.
void AddSoundSettings(LevelSettings& settings, const std::vector<SoundEntry>& entries);
