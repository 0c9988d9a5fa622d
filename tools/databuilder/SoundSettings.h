#pragma once

#include "engine/String.h"

#include <vector>

class GameDirectory;

// One effect of the play state and the sample it plays; the sample carries the effect's name.
struct SoundEntry {
    String effect;
    String fileName; // as the game opens it, from the game directory
    int flags;       // 1 volume control, 2 frequency control, 16 streamed
    float volume;
    float maxDistance; // 0: heard everywhere
};

// Writes the "Sample Manager" and "Sound Engine" blocks into each level's settings file.
bool WriteSoundSettings(GameDirectory& directory, const std::vector<SoundEntry>& entries);
