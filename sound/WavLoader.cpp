/*
 * Turns a WAV file in memory into a PCM block without a second buffer. Load reads the file and
 * hands it to Parse, which finds the WAVE, fmt and data tags in that order, checks the format
 * record, and moves the samples to the front of the same allocation. Failures after reading are
 * logged and free the block, and out is filled only once the checks have passed.
 */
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
    // Put together byte by byte, so neither the alignment nor the machine's byte order matters: 44
    // AC 00 00 (hex) gives 44100.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int Read16(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

constexpr int FormatPcm = 1;
constexpr int FormatExtensible = 0xFFFE;
constexpr int ExtensibleRecordBytes = 40; // the record, its extra size, valid bits, channel mask, sub-format
constexpr int SubFormatAt = 24;

// The format tag of the record, with an extensible record's sub-format in its place when the chunk and the
// file both hold it.
int FormatOf(const uint8_t* record, uint32_t chunkSize, int64_t bytesInFile)
{
    const int tag = Read16(record);
    // An extensible record names its real format in the first two bytes of the sub-format, so PCM
    // stored that way is accepted too.
    if (tag == FormatExtensible && chunkSize >= ExtensibleRecordBytes && bytesInFile >= ExtensibleRecordBytes) {
        return Read16(record + SubFormatAt);
    }
    return tag;
}

// Null, with the line that says why, unless the chunk holds a whole PCM format record the mixer plays.
const uint8_t* FindFormatRecord(const uint8_t* file, int64_t length, int64_t fmt, const char* name)
{
    if (fmt < 0) {
        DebugError("WavLoader: could not find fmt chunk in <%s>\n", name);
        return nullptr;
    }
    // The size is read only when the chunk's eight header bytes lie within the file; the 0 used
    // otherwise fails the next test.
    const uint32_t chunkSize = fmt + 8 <= length ? Read32(file + fmt + 4) : 0;
    if (fmt + 8 + FormatRecordBytes > length || chunkSize < FormatRecordBytes) {
        DebugError("WavLoader: the fmt chunk of <%s> is cut short\n", name);
        return nullptr;
    }
    const uint8_t* record = file + fmt + 8;
    const int format = FormatOf(record, chunkSize, length - (fmt + 8));
    if (format != FormatPcm) {
        DebugError("WavLoader: <%s> is stored in format %d; only PCM (1) is decoded\n", name, format);
        return nullptr;
    }
    // Parse divides by the channels and by bits / 8, so it relies on this check to turn away
    // values that would make either zero.
    return IsPlayableSound("WavLoader", name, Read32(record + 4), Read16(record + 2), Read16(record + 14)) ? record
                                                                                                           : nullptr;
}

bool Fail(uint8_t* file)
{
    std::free(file);
    return false;
}

bool CheckHeader(const uint8_t* start, int bytes, const char* name)
{
    if (FindTag(start, bytes, 0, "WAVE") < 0) {
        DebugError("WavLoader: could not find WAVE chunk in <%s>\n", name);
        return false;
    }
    return true;
}

const SoundFileKind Kind{"WAV", "WavLoader", "WavLoader::Load ", "not enough memory\n", CheckHeader};

} // namespace

bool WavLoader::CanLoad(const char* fileName)
{
    return AcceptsSoundFile(fileName, Kind.extension);
}

bool WavLoader::Load(const char* fileName, PcmFormat& out)
{
    String name;
    int length = 0;
    uint8_t* file = ReadSoundFile(fileName, Kind, name, length);
    if (!file) {
        return false;
    }
    return Parse(file, length, name.c_str(), out);
}

bool WavLoader::Parse(uint8_t* file, int length, const char* name, PcmFormat& out)
{
    if (!CheckHeader(file, length, name)) {
        return Fail(file);
    }
    // CheckHeader has just found this tag, so the result is not -1 and can start the next search.
    const int64_t wave = FindTag(file, length, 0, "WAVE");
    const int64_t fmt = FindTag(file, length, wave, "fmt ");
    const uint8_t* record = FindFormatRecord(file, length, fmt, name);
    if (!record) {
        return Fail(file);
    }
    // Starts behind the fmt chunk, so its contents are not taken for the tag: fmt at 12 with a
    // size of 16 gives 36. The sum is 64 bits wide, so a huge stored size ends up past the file
    // and finds nothing instead of wrapping.
    const int64_t data = FindTag(file, length, fmt + 8 + int64_t(Read32(file + fmt + 4)), "data");
    if (data < 0 || data + 8 > length) {
        DebugError("WavLoader: could not find data chunk in <%s>\n", name);
        return Fail(file);
    }
    // A size beyond the end of the file is cut to what the file holds.
    const int64_t available = length - (data + 8);
    // With 1044 bytes in the file and the tag at 36, 1000 are available, and a stored size of 4000
    // becomes 1000. The result fits an int because length is one.
    const int64_t size = std::min<int64_t>(Read32(file + data + 4), available);
    if (size == 0) {
        DebugError("WavLoader: zero length wav sample in <%s>\n", name);
        return Fail(file);
    }
    // The record points into the file block, so its fields are read before the memmove below can
    // overwrite them.
    out.rate = int(Read32(record + 4));
    out.bits = Read16(record + 14);
    out.channels = Read16(record + 2);
    // Whole frames only: 1000 bytes of 16-bit stereo give 250, and a remainder is rounded away.
    out.frames = int(size) / (out.bits / 8) / out.channels;
    std::memmove(file, file + data + 8, size_t(size));
    void* shrunk = std::realloc(file, size_t(size));
    // When realloc fails the old block is still valid and holds the samples, so it is kept at its
    // full size.
    out.data = static_cast<uint8_t*>(shrunk ? shrunk : file);
    out.bytes = int(size);
    return true;
}
