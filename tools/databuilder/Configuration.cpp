// The loose files of the game directory: the configuration users may edit and the savegame folder.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"

bool BuildConfiguration(GameDirectory& directory)
{
    // Line feeds only: the settings reader splits at blanks and tabs, so a carriage return would become
    // part of the last value ("game\" followed by CR).
    const char* config = "# Dunmarrow start settings\n"
                         "Project WW2Menu\n"
                         "ProjectPath game\\\n"
                         "level 1\n"
                         "fastLoading 0\n";
    return directory.WriteLoose("data\\config.txt", config) && directory.CreateFolder("Savegames");
}
