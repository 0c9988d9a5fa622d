// RIFF WAVE files, parsed from a copy in memory as the loader does after reading the file.
#include "sound/PcmFormat.h"
#include "sound/WavLoader.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* copy = static_cast<uint8_t*>(malloc(size > 0 ? size : 1));
    memcpy(copy, data, size);
    PcmFormat format;
    if (WavLoader::Parse(copy, static_cast<int>(size), "fuzz.wav", format))
        free(format.data);
    return 0;
}
