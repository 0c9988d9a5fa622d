// Ini files of sections and key=value lines, with typed lookups.
#include "FuzzFolder.h"
#include "physics/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile ini;
    ini.Load(WriteFuzzInput("vehicle.ini", data, size).c_str());
    ini.GetFloat("chassis", "mass");
    ini.GetInt("wheels", "count");
    ini.GetString("body", "model");
    return 0;
}
