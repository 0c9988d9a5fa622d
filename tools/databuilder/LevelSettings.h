#pragma once

#include "engine/String.h"

#include <memory>
#include <string>
#include <vector>

class GameDirectory;
class Object;

// The level settings files "settings\levelNN\settings.txt": per level the blocks of the Cast members the
// builders list, in the order they were added, written the way the play state saves its settings. The editor's
// Save rewrites them in the game directory; the build keeps each as it wrote it under BUILT_SETTINGS too, which
// the tests read and which tells a designer's edit from the last build's file.
class LevelSettings
{
public:
    static constexpr int LEVEL_COUNT = 10;
    static constexpr const char* BUILT_SETTINGS = "data\\built\\level%02d\\settings.txt";
    static constexpr const char* EDITABLE_SETTINGS = "game\\settings\\level%02d\\settings.txt";

    // A member the level creates itself; a dynamic one is created by the reader from its class line.
    void Add(int level, const String& castName, std::shared_ptr<Object> object, bool dynamic = false);
    void AddToEveryLevel(const String& castName, std::shared_ptr<Object> object);

    bool Write(GameDirectory& directory) const;

private:
    // The level's settings text.
    std::string Listing(int level) const;
    struct Block {
        String castName;
        std::shared_ptr<Object> object;
        bool dynamic;
    };

    std::vector<Block> levels[LEVEL_COUNT];
};
