#pragma once

#include "engine/String.h"

#include <memory>
#include <vector>

class GameDirectory;
class Object;

// The level settings files "settings\levelNN\settings.txt": per level the blocks of the Cast members the
// builders list, in the order they were added, written the way the play state saves its settings.
class LevelSettings
{
public:
    static constexpr int LEVEL_COUNT = 10;

    // A member the level creates itself; a dynamic one is created by the reader from its class line.
    void Add(int level, const String& castName, std::shared_ptr<Object> object, bool dynamic = false);
    void AddToEveryLevel(const String& castName, std::shared_ptr<Object> object);

    bool Write(GameDirectory& directory) const;

private:
    struct Block {
        String castName;
        std::shared_ptr<Object> object;
        bool dynamic;
    };

    std::vector<Block> levels[LEVEL_COUNT];
};
