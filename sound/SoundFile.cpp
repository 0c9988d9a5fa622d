/*
 * Turns a sound's file name into a block of bytes in memory, or refuses it. ReadSoundFile checks
 * the name, completes it, checks the length, and then reads the header before the rest, so each
 * refusal comes before the costlier step after it. IsPlayableSound stands apart: it judges the
 * rate, channels and bits that a caller has already found.
 */
#include "sound/SoundFile.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "platform/audio/AudioBuffer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

bool AcceptsSoundFile(const char* fileName, const char* extension)
{
    if (!std::strchr(fileName, '.')) {
        return FileUtil::FileExists(CompleteSoundFileName(fileName, extension).c_str());
    }
    const size_t length = std::strlen(fileName);
    // Without this, length - 3 would wrap around to a huge unsigned index.
    if (length < 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        // Only the file name is upper-cased, so the extension must be passed in capitals:
        // "boom.wav" matches "WAV" but not "wav".
        if (std::toupper(static_cast<unsigned char>(fileName[length - 3 + i])) != extension[i]) {
            return false;
        }
    }
    return true;
}

String CompleteSoundFileName(const char* fileName, const char* extension)
{
    String name = fileName;
    if (!std::strchr(fileName, '.')) {
        name += '.';
        name += extension;
    }
    return name;
}

namespace
{

// The whole file in a malloc'ed block, read only once its first bytes have passed the kind's check.
uint8_t* ReadCheckedCopy(File* file, int length, const SoundFileKind& kind, const char* name)
{
    uint8_t start[SoundHeaderBytes];
    const int startBytes = std::max(file->read(start, std::min(length, SoundHeaderBytes)), 0);
    if (!kind.checkHeader(start, startBytes, name)) {
        return nullptr;
    }
    auto* data = static_cast<uint8_t*>(std::malloc(size_t(length)));
    if (!data) {
        DebugError("%s", kind.memoryLine);
        return nullptr;
    }
    // The check has already consumed these bytes from the file. Of 2000 bytes, 512 are copied here
    // and 1488 read behind them; a file of 300 leaves nothing more to read.
    std::memcpy(data, start, size_t(startBytes));
    const int rest = std::max(file->read(data + startBytes, length - startBytes), 0);
    // Bytes a file no longer holds (it shrank since its length was taken) read as zeros.
    std::memset(data + startBytes + rest, 0, size_t(length - startBytes - rest));
    return data;
}

} // namespace

uint8_t* ReadSoundFile(const char* fileName, const SoundFileKind& kind, String& name, int& length)
{
    length = 0;
    if (!AcceptsSoundFile(fileName, kind.extension)) {
        return nullptr;
    }
    name = CompleteSoundFileName(fileName, kind.extension);
    DebugPrint("%s%s\n", kind.heading, name.c_str());
    const int64_t fileLength = FileUtil::FileLength(name.c_str()); // warns of a missing file
    // Zero or less covers both a missing and an empty file; only one that exists gets the line
    // about being empty.
    if (fileLength <= 0) {
        if (FileUtil::FileExists(name.c_str())) {
            DebugError("%s: <%s> is empty\n", kind.who, name.c_str());
        }
        return nullptr;
    }
    if (!FileUtil::FitsLimit(name.c_str(), fileLength, MaxSoundFileBytes)) {
        return nullptr;
    }
    // The limit of 1 << 30 has been checked, so the length fits an int.
    length = int(fileLength);
    File* file = FileSystem::Instance()->OpenRead(name.c_str());
    if (!file) {
        length = 0;
        return nullptr;
    }
    // When the header or the allocation fails, length keeps the file's size, so a caller must test
    // the pointer to learn of failure.
    uint8_t* data = ReadCheckedCopy(file, length, kind, name.c_str());
    FileSystem::Instance()->Close(file);
    return data;
}

bool IsPlayableSound(const char* who, const char* name, uint32_t rate, int channels, int bits)
{
    if (channels != 1 && channels != 2) {
        DebugError("%s: <%s> has %d channels; only mono and stereo are played\n", who, name, channels);
        return false;
    }
    if (bits != 8 && bits != 16) {
        DebugError("%s: <%s> has %d bits per sample; only 8 and 16 are played\n", who, name, bits);
        return false;
    }
    // The bounds are cast to unsigned so that a rate above the int range counts as too high, not
    // as negative.
    if (rate < uint32_t(AudioBuffer::MinFrequency) || rate > uint32_t(AudioBuffer::MaxFrequency)) {
        DebugError("%s: <%s> has a rate of %u Hz; only %d to %d Hz are played\n", who, name, rate,
                   AudioBuffer::MinFrequency, AudioBuffer::MaxFrequency);
        return false;
    }
    return true;
}
