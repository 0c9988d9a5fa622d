// databuilder <folder>: writes the demo game directory into the folder.
// databuilder --list <folder>: prints the files of a game directory and the archive's entries, with sizes.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/LevelSettings.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{

// Runs the builders against one GameDirectory and one LevelSettings and returns the process exit
// code, 0 or 1. Settings are gathered in memory along the way and written near the end.
int Build(const char* folder)
{
    // With an error_code the call reports failure without throwing, and a folder that exists
    // already is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        fprintf(stderr, "databuilder: could not create <%s>\n", folder);
        return 1;
    }
    // An absolute path keeps its meaning even if the working directory changes later.
    GameDirectory directory(std::filesystem::absolute(folder).string());
    LevelSettings settings;
    bool ok = BuildConfiguration(directory);
    // Keep the call on the left of "&& ok" here and below: a failed step then doesn't skip the
    // later ones, yet still turns the exit code into 1.
    ok = BuildTextTable(directory) && ok;
    ok = BuildFonts(directory) && ok;
    ok = BuildHudTextures(directory) && ok;
    ok = BuildEffectSheets(directory) && ok;
    ok = BuildPictures(directory) && ok;
    ok = BuildEditorIcons(directory) && ok;
    ok = BuildSounds(directory, settings) && ok;
    ok = BuildLevelTextures(directory) && ok;
    ok = BuildLevelWorld(directory) && ok;
    ok = BuildPlayerCollision(directory) && ok;
    ok = BuildTrees(directory) && ok;
    ok = BuildSkyDome(directory) && ok;
    ok = BuildProps(directory) && ok;
    ok = BuildTypedProps(directory) && ok;
    AddGameSettings(settings);
    AddLevel5Settings(settings);
    AddLevel5Props(settings);
    AddLevel5Elements(settings);
    ok = BuildDestructibles(directory) && ok;
    ok = BuildSmokePicture(directory) && ok;
    ok = BuildPlaces(directory, settings) && ok;
    AddLevel3Elements(settings);
    AddLevel7Elements(settings);
    ok = BuildLevel1Models(directory) && ok;
    ok = BuildWeapons(directory) && ok;
    ok = BuildSoldiers(directory) && ok;
    ok = BuildSoldierAnimations(directory) && ok;
    ok = BuildRagdoll(directory) && ok;
    ok = BuildItems(directory) && ok;
    ok = BuildPlane(directory) && ok;
    ok = BuildKuebelwagen(directory) && ok;
    AddLevel6Settings(settings);
    ok = BuildPlayerTank(directory) && ok;
    ok = BuildEnemyVehicles(directory) && ok;
    AddLevel4Settings(settings);
    // Must stay behind the last Add call and behind the builders that are handed the settings,
    // since additions made later would miss this write.
    ok = settings.Write(directory) && ok;
    // Comes last, once the builders and the settings have handed over their files, and runs even
    // if one of them failed.
    ok = directory.Finish() && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Excluding a leading dash makes a lone "--list" print the usage instead of creating a folder
    // of that name.
    if (argc == 2 && argv[1][0] != '-')
        return Build(argv[1]);
    if (argc == 3 && strcmp(argv[1], "--list") == 0)
        return GameDirectory::List(argv[2]) ? 0 : 1;
    fputs("usage: databuilder <folder>\n       databuilder --list <folder>\n", stderr);
    // Wrong usage returns 2, which callers can tell from 1 for a failed build or listing.
    return 2;
}
