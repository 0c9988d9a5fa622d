/*
 * Collects each level's blocks in memory and turns them into settings text, written out in two
 * copies. Add fills the lists, and Write serializes them all before the first file changes, so
 * blocks added after Write are not in its output.
 */
#include "tools/databuilder/LevelSettings.h"

#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/MemoryFile.h"
#include "tools/databuilder/GameDirectory.h"

void LevelSettings::Add(int level, const String& castName, std::shared_ptr<Object> object, bool dynamic)
{
    // A level outside 1 to 10 is ignored without an error; level 1 lands at index 0.
    if (level >= 1 && level <= LEVEL_COUNT)
        levels[level - 1].push_back({castName, std::move(object), dynamic});
}

void LevelSettings::AddToEveryLevel(const String& castName, std::shared_ptr<Object> object)
{
    // Passed as a copy, not moved, so all ten lists share one object.
    for (int level = 1; level <= LEVEL_COUNT; ++level)
        Add(level, castName, object);
}

std::string LevelSettings::Listing(int level) const
{
    MemoryFile file;
    AsciiSerializer serializer(&file, true);
    for (const Block& block : levels[level - 1]) {
        file.printf("# ------------------------------------------------ %s\n", block.castName.c_str());
        file.printf(block.dynamic ? "DYNAMIC OBJECT START\n" : "OBJECT START\n");
        serializer.Value(block.castName.c_str(), block.object.get());
    }
    return file.TakeBytes();
}

bool LevelSettings::Write(GameDirectory& directory) const
{
    // Every designer's change is kept before any level is written: where one cannot be, no level changes, as
    // the archive stays the one of the last build.
    std::string listings[LEVEL_COUNT];
    bool kept = true;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        listings[level - 1] = Listing(level);
        std::string lastBuilt;
        bool builtBefore = directory.ReadLoose(FormatString(BUILT_SETTINGS, level), lastBuilt);
        // The call stands before "&& kept", so after a failure at level 3 levels 4 to 10 are still
        // tried.
        kept = directory.KeepEdited(FormatString(EDITABLE_SETTINGS, level), listings[level - 1],
                                    builtBefore ? &lastBuilt : nullptr) &&
               kept;
    }
    if (!kept)
        return false;
    bool ok = true;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        // Both copies get the same bytes, which the next build's comparison relies on.
        ok = directory.WriteLoose(FormatString(BUILT_SETTINGS, level), listings[level - 1]) && ok;
        ok = directory.WriteLoose(FormatString(EDITABLE_SETTINGS, level), listings[level - 1]) && ok;
    }
    return ok;
}
