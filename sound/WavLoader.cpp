#include "sound/WavLoader.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "sound/PcmFormat.h"
#include "sound/SoundFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

FactoryRegistrar<SampleLoaderFactory, WavLoader> registrar("WavLoader");

constexpr int FormatRecordBytes = 16;

// Tags are compared at four-byte steps from the start position, and only where four bytes remain.
int64_t FindTag(const uint8_t* file, int64_t length, int64_t from, const char* tag)
{
    for (int64_t position = from; position + 4 <= length; position += 4) {
        if (std::memcmp(file + position, tag, 4) == 0) {
            return position;
        }
    }
    return -1;
}

uint32_t Read32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int Read16(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

// Null unless the chunk holds a whole format record the mixer can play.
const uint8_t* FindFormatRecord(const uint8_t* file, int64_t length, int64_t fmt)
{
    if (fmt < 0 || fmt + 8 + FormatRecordBytes > length) {
        return nullptr;
    }
    const uint8_t* record = file + fmt + 8;
    const int channels = Read16(record + 2);
    const int bits = Read16(record + 14);
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || Read32(record + 4) == 0) {
        return nullptr;
    }
    return record;
}

bool Fail(uint8_t* file, const char* message)
{
    DebugError("%s", message);
    std::free(file);
    return false;
}

} // namespace

bool WavLoader::CanLoad(const char* fileName)
{
    return AcceptsSoundFile(fileName, "WAV");
}

bool WavLoader::Load(const char* fileName, PcmFormat& out)
{
    String name;
    int length = 0;
    uint8_t* file = ReadSoundFile(fileName, "WAV", "WavLoader::Load ", "not enough memory\n", name, length);
    if (!file) {
        return false;
    }
    return Parse(file, length, out);
}

bool WavLoader::Parse(uint8_t* file, int length, PcmFormat& out)
{
    const int64_t wave = FindTag(file, length, 0, "WAVE");
    if (wave < 0) {
        return Fail(file, "could not find WAVE chunk\n");
    }
    const int64_t fmt = FindTag(file, length, wave, "fmt ");
    const uint8_t* record = FindFormatRecord(file, length, fmt);
    if (!record) {
        return Fail(file, "could not find fmt chunk\n");
    }
    const int64_t data = FindTag(file, length, fmt + 8 + int64_t(Read32(file + fmt + 4)), "data");
    if (data < 0 || data + 8 > length) {
        return Fail(file, "could not find data chunk\n");
    }
    // A size beyond the end of the file is cut to what the file holds.
    const int64_t available = length - (data + 8);
    const int64_t size = std::min<int64_t>(Read32(file + data + 4), available);
    if (size == 0) {
        return Fail(file, "Zero length wav sample\n");
    }
    out.rate = int(Read32(record + 4));
    out.bits = Read16(record + 14);
    out.channels = Read16(record + 2);
    out.frames = int(size) / (out.bits / 8) / out.channels;
    std::memmove(file, file + data + 8, size_t(size));
    void* shrunk = std::realloc(file, size_t(size));
    out.data = static_cast<uint8_t*>(shrunk ? shrunk : file);
    out.bytes = int(size);
    return true;
}
