#pragma once

#include "engine/String.h"

class Texture;

// One of the ten places a game is saved in: the autosave, the quicksave and eight numbered slots, each a
// "Savegames\<file name>.txt" with a ".bmp" thumbnail beside it.
class SavegameSlot
{
public:
    static constexpr int COUNT = 10;
    static constexpr int AUTOSAVE = 0;
    static constexpr int QUICKSAVE = 1;
    static constexpr int FIRST_NUMBERED = 2;

    // Names the slot and reads what its savegame says: whether it exists, its play-time line and its level.
    // A savegame that cannot be read, or names no mission, is listed with level 0; a damaged one also says so
    // in its info text. The thumbnail is loaded once and kept.
    void Scan(int index);
    // The mission the savegame continues; false for level 0.
    bool CanLoad() const { return level != 0; }

    bool exists = false;
    String fileName;
    String label = "N/A";
    Texture* thumbnail = nullptr;
    int level = 0;
    String info;
    bool damaged = false;

private:
    void ReadHeader(const String& path);
    void LoadThumbnail(const String& basePath);
};
