#include "sound/OggMemory.h"

#include "engine/Debug.h"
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
constexpr int HeaderTypeAt = 5;
constexpr uint8_t BeginningOfStream = 0x02;

bool IsOggPage(const uint8_t* page, int bytes)
{
    return bytes >= PageHeaderBytes && std::memcmp(page, "OggS", 4) == 0;
}

bool HoldsVorbisIdentification(const uint8_t* page, int bytes)
{
    const int packet = PageHeaderBytes + page[SegmentCountAt];
    return packet + IdentificationBytes <= bytes &&
           std::memcmp(page + packet, IdentificationPacket, IdentificationBytes) == 0;
}

// An Ogg file opens with one page for each of its streams, each flagged as its stream's beginning and holding
// its identification packet: true when all of them lie in the bytes and none is Vorbis.
bool HoldsNoVorbisStream(const uint8_t* start, int bytes)
{
    int at = 0;
    while (IsOggPage(start + at, bytes - at) && (start[at + HeaderTypeAt] & BeginningOfStream)) {
        if (HoldsVorbisIdentification(start + at, bytes - at)) {
            return false;
        }
        const int segments = start[at + SegmentCountAt];
        int size = PageHeaderBytes + segments;
        for (int segment = 0; segment < segments && at + PageHeaderBytes + segment < bytes; ++segment) {
            size += start[at + PageHeaderBytes + segment];
        }
        at += size;
        if (at >= bytes) {
            return false; // the streams go on beyond the bytes seen
        }
    }
    return at > 0;
}

bool BeginsOggVorbis(const uint8_t* start, int bytes)
{
    return IsOggPage(start, bytes) && HoldsVorbisIdentification(start, bytes);
}

} // namespace

int OpenOggFromMemory(OggVorbis_File* decoder, const uint8_t* file, int length)
{
    const ov_callbacks callbacks{ReadNothing, nullptr, nullptr, nullptr};
    return ov_open_callbacks(nullptr, decoder, reinterpret_cast<const char*>(file), long(length), callbacks);
}

bool CheckOggVorbisHeader(const char* who, const uint8_t* start, int bytes, const char* name)
{
    if (BeginsOggVorbis(start, bytes)) {
        return true;
    }
    if (HoldsNoVorbisStream(start, bytes)) {
        DebugError("%s: <%s> holds no audio stream: its Ogg streams are of another kind, a video perhaps.\n", who,
                   name);
    } else {
        DebugError("%s: <%s> does not appear to be an Ogg bitstream.\n", who, name);
    }
    return false;
}

bool IsPlayableStream(OggVorbis_File* decoder, const char* who, const char* name)
{
    const vorbis_info* info = ov_info(decoder, -1);
    return info && IsPlayableSound(who, name, info->rate > 0 ? uint32_t(info->rate) : 0, info->channels, 16);
}
