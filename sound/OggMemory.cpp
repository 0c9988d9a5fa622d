#include "sound/OggMemory.h"

#include <vorbis/vorbisfile.h>

namespace
{

// The data source behind the initial bytes: always at its end. (The library's default callbacks would
// fread from the null file here.)
size_t ReadNothing(void*, size_t, size_t, void*)
{
    return 0;
}

} // namespace

int OpenOggFromMemory(OggVorbis_File* decoder, const uint8_t* file, int length)
{
    const ov_callbacks callbacks{ReadNothing, nullptr, nullptr, nullptr};
    return ov_open_callbacks(nullptr, decoder, reinterpret_cast<const char*>(file), long(length), callbacks);
}
