// The options file and the clamped values read from it.
#include "FuzzFolder.h"
#include "engine/WW2Parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WW2Parameters parameters;
    parameters.Load(WriteFuzzInput("options.txt", data, size).c_str());
    parameters.GetVideoMode();
    parameters.GetDifficulty();
    parameters.GetQuality();
    parameters.GetSfxVolume();
    parameters.GetMusicVolume();
    return 0;
}
