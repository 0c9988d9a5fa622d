#include "sound/OggMemory.h"

#include "sound/SoundFile.h"

#include <cstring>
#include <vorbis/vorbisfile.h>

namespace
{

// The data source behind the initial bytes: always at its end. (The library's default callbacks would
// fread from the null file here.)
size_t ReadNothing(void*, size_t, size_t, void*)
{
    return 0;
}

constexpr int PageHeaderBytes = 27;
constexpr int SegmentCountAt = 26;
const char IdentificationPacket[] = "\x01vorbis";
constexpr int IdentificationBytes = 7;

} // namespace

int OpenOggFromMemory(OggVorbis_File* decoder, const uint8_t* file, int length)
{
    const ov_callbacks callbacks{ReadNothing, nullptr, nullptr, nullptr};
    return ov_open_callbacks(nullptr, decoder, reinterpret_cast<const char*>(file), long(length), callbacks);
}

bool BeginsOggVorbis(const uint8_t* start, int bytes)
{
    if (bytes < PageHeaderBytes || std::memcmp(start, "OggS", 4) != 0) {
        return false;
    }
    const int packet = PageHeaderBytes + start[SegmentCountAt];
    return packet + IdentificationBytes <= bytes &&
           std::memcmp(start + packet, IdentificationPacket, IdentificationBytes) == 0;
}

bool IsPlayableStream(OggVorbis_File* decoder, const char* who, const char* name)
{
    const vorbis_info* info = ov_info(decoder, -1);
    return info && IsPlayableSound(who, name, info->rate > 0 ? uint32_t(info->rate) : 0, info->channels, 16);
}
