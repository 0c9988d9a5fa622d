// The loose files of the game directory: the configuration users may edit and the savegame folder.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"

bool BuildConfiguration(GameDirectory& directory)
{
    // The project path keeps its trailing backslash: the game appends file names to it directly.
    const char* config = "# Dunmarrow start settings\n"
                         "Project WW2Menu\n"
                         "ProjectPath game\\\n"
                         "level 1\n"
                         "fastLoading 0\n";
    // A configuration the user edited stays as it is: only a missing one is written.
    if (!directory.HasLoose("data\\config.txt") && !directory.WriteLoose("data\\config.txt", config))
        return false;
    return directory.CreateFolder("Savegames");
}
