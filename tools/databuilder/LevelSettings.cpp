#include "tools/databuilder/LevelSettings.h"

#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "tools/databuilder/GameDirectory.h"

void LevelSettings::Add(int level, const String& castName, std::shared_ptr<Object> object, bool dynamic)
{
    if (level >= 1 && level <= LEVEL_COUNT)
        levels[level - 1].push_back({castName, std::move(object), dynamic});
}

void LevelSettings::AddToEveryLevel(const String& castName, std::shared_ptr<Object> object)
{
    for (int level = 1; level <= LEVEL_COUNT; ++level)
        Add(level, castName, object);
}

bool LevelSettings::Write(GameDirectory& directory) const
{
    bool ok = true;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        String built = FormatString(BUILT_SETTINGS, level);
        std::string lastBuilt;
        bool builtBefore = directory.ReadLoose(built, lastBuilt);
        ok = directory.WriteLoose(built, [this, level](File* file) {
            AsciiSerializer serializer(file, true);
            for (const Block& block : levels[level - 1]) {
                file->printf("# ------------------------------------------------ %s\n", block.castName.c_str());
                file->printf(block.dynamic ? "DYNAMIC OBJECT START\n" : "OBJECT START\n");
                serializer.Value(block.castName.c_str(), block.object.get());
            }
            return true; // write errors show when the file is closed
        }) && ok;
        std::string bytes;
        String name = FormatString("game\\settings\\level%02d\\settings.txt", level);
        ok = directory.ReadLoose(built, bytes) &&
             directory.WriteEditable(name, bytes, builtBefore ? &lastBuilt : nullptr) && ok;
    }
    return ok;
}
