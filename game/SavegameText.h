#pragma once

#include "engine/String.h"

#include <vector>

class File;

// A savegame read whole and checked before any of it is applied: its header (the play-time line and the level)
// and every block, whose section must close and whose numbers must parse, an integer within the int's range.
// Only the first fault found is kept, for the one log line that refuses the file.
class SavegameText
{
public:
    // Beyond any savegame the game writes; a larger file is not read into memory.
    static constexpr int MAX_BYTES = 32 << 20;

    // Reads the open file from its start to its end; false when it is damaged.
    bool Check(File* file);

    // The second line, the play time as the menu shows it.
    const String& GetInfo() const { return info; }
    int GetLevel() const { return level; }
    // The class text of the first block, the level logic's: "class WW2Level3".
    const String& GetLevelClass() const { return levelClass; }
    // Empty for a sound file.
    const String& GetFault() const { return fault; }

private:
    enum Expect { BLOCK_START, CLASS_LINE, SECTION };

    bool CheckHeader(const std::vector<String>& lines);
    bool CheckBlockLine(const String& line, int number);
    bool CheckSectionLine(const char* line, int number);
    bool Fail(int number, const char* what);

    String info;
    int level = 0;
    String levelClass;
    String fault;
    Expect expect = BLOCK_START;
    int depth = 0;
    int blocks = 0;
};
