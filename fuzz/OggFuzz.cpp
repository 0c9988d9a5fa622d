// Ogg Vorbis files, decoded whole from memory.
#include "sound/OggLoader.h"
#include "sound/PcmFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PcmFormat format;
    if (OggLoader::Decode(data, static_cast<int>(size), "fuzz.ogg", format))
        free(format.data);
    return 0;
}
