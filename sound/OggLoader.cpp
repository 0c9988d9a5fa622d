#include "sound/OggLoader.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "sound/OggMemory.h"
#include "sound/PcmFormat.h"
#include "sound/SoundFile.h"

#include <cstdlib>
#include <vorbis/vorbisfile.h>

namespace
{

FactoryRegistrar<SampleLoaderFactory, OggLoader> registrar("OggLoader");

constexpr int BlockGrowth = 65536;
constexpr int ReadBytes = 4096;

// The PCM of the whole stream in a malloc'ed block of exactly used bytes; null when the block cannot grow.
uint8_t* DecodeAll(OggVorbis_File* decoder, const char* name, int& used)
{
    int size = BlockGrowth;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(size)));
    used = 0;
    while (block) {
        if (used + ReadBytes >= size) {
            auto* grown = static_cast<uint8_t*>(std::realloc(block, size_t(size) + BlockGrowth));
            if (!grown) {
                std::free(block);
                return nullptr;
            }
            block = grown;
            size += BlockGrowth;
        }
        int bitstream = 0;
        const long count = ov_read(decoder, reinterpret_cast<char*>(block + used), ReadBytes, 0, 2, 1, &bitstream);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            DebugError("OggLoader::Load can't load ogg-file <%s> (%ld)!\n", name, count);
            break;
        }
        used += int(count);
    }
    if (!block) {
        return nullptr;
    }
    // An empty stream keeps a valid (tiny) block rather than none.
    void* shrunk = std::realloc(block, size_t(used > 0 ? used : 1));
    return static_cast<uint8_t*>(shrunk ? shrunk : block);
}

} // namespace

bool OggLoader::CanLoad(const char* fileName)
{
    return AcceptsSoundFile(fileName, "OGG");
}

bool OggLoader::Load(const char* fileName, PcmFormat& out)
{
    String name;
    int length = 0;
    uint8_t* file = ReadSoundFile(fileName, "OGG", "OggLoader::Load ", "not enough memory\n", name, length);
    if (!file) {
        return false;
    }
    const bool loaded = Decode(file, length, name.c_str(), out);
    std::free(file);
    return loaded;
}

bool OggLoader::Decode(const uint8_t* file, int length, const char* name, PcmFormat& out)
{
    OggVorbis_File decoder;
    if (OpenOggFromMemory(&decoder, file, length) < 0) {
        DebugError("OggLoader: <%s> does not appear to be an Ogg bitstream.\n", name);
        return false;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    const int rate = int(info->rate);
    const int channels = info->channels;
    int used = 0;
    uint8_t* pcm = DecodeAll(&decoder, name, used);
    ov_clear(&decoder);
    if (!pcm) {
        // Out of memory for the decoded sound: refused like any other unloadable file, not fatal.
        DebugError("OggLoader: realloc not ok\n");
        return false;
    }
    out.rate = rate;
    out.bits = 16;
    out.channels = channels;
    out.frames = used / (channels * 2);
    out.data = pcm;
    out.bytes = used;
    return true;
}
