#include "sound/OggLoader.h"

#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "engine/Factories.h"
#include "sound/OggMemory.h"
#include "sound/PcmFormat.h"
#include "sound/SoundFile.h"

#include <cstdlib>
#include <memory>
#include <vorbis/vorbisfile.h>

namespace
{

FactoryRegistrar<SampleLoaderFactory, OggLoader> registrar("OggLoader");

constexpr int BlockGrowth = 65536;
constexpr int ReadBytes = 4096;

// The PCM of the whole stream in a malloc'ed block of exactly used bytes; null when the block cannot grow.
uint8_t* DecodeAll(OggVorbis_File* decoder, const char* name, int& used, ErrorLog log)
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
            log("OggLoader::Load can't load ogg-file <%s> (%ld)!\n", name, count);
            break;
        }
        used += int(count);
    }
    if (!block) {
        return nullptr;
    }
    // An empty stream keeps a valid (tiny) block rather than none; the caller refuses it.
    void* shrunk = std::realloc(block, size_t(used > 0 ? used : 1));
    return static_cast<uint8_t*>(shrunk ? shrunk : block);
}

// The rest of the stream after its headers; false, with out untouched, when the decoded sound finds no memory.
bool DecodeOpened(OggVorbis_File* decoder, const char* name, PcmFormat& out, ErrorLog log)
{
    const vorbis_info* info = ov_info(decoder, -1);
    const int rate = int(info->rate);
    const int channels = info->channels;
    int used = 0;
    uint8_t* pcm = DecodeAll(decoder, name, used, log);
    if (!pcm) {
        // Out of memory for the decoded sound: refused like any other unloadable file, not fatal.
        log("OggLoader: realloc not ok\n");
        return false;
    }
    if (used == 0) {
        log("OggLoader: <%s> holds no sound\n", name);
        std::free(pcm);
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

bool ReportNotOgg(const char* name)
{
    DebugError("OggLoader: <%s> does not appear to be an Ogg bitstream.\n", name);
    return false;
}

bool CheckHeader(const uint8_t* start, int bytes, const char* name)
{
    return CheckOggVorbisHeader("OggLoader", start, bytes, name);
}

const SoundFileKind Kind{"OGG", "OggLoader", "OggLoader::Load ", "not enough memory\n", CheckHeader};

// The headers of a file copy held in memory; false, logged, when it is not an Ogg Vorbis stream the mixer
// plays (the decoder is then closed).
bool Open(OggVorbis_File* decoder, const uint8_t* file, int length, const char* name)
{
    if (OpenOggFromMemory(decoder, file, length) < 0) {
        return ReportNotOgg(name);
    }
    if (!IsPlayableStream(decoder, Kind.who, name)) {
        ov_clear(decoder);
        return false;
    }
    return true;
}

} // namespace

bool OggLoader::CanLoad(const char* fileName)
{
    return AcceptsSoundFile(fileName, Kind.extension);
}

bool OggLoader::Load(const char* fileName, PcmFormat& out)
{
    String name;
    int length = 0;
    uint8_t* file = ReadSoundFile(fileName, Kind, name, length);
    if (!file) {
        return false;
    }
    const bool loaded = Decode(file, length, name.c_str(), out);
    std::free(file);
    return loaded;
}

PendingDecode OggLoader::LoadLater(const char* fileName, PcmFormat&)
{
    String name;
    int length = 0;
    uint8_t* file = ReadSoundFile(fileName, Kind, name, length);
    if (!file) {
        return nullptr;
    }
    // The open decoder keeps its own copy of the bytes.
    auto decoder = std::make_unique<OggVorbis_File>();
    const bool opened = Open(decoder.get(), file, length, name.c_str());
    std::free(file);
    if (!opened) {
        return nullptr;
    }
    std::shared_ptr<OggVorbis_File> stream(decoder.release(), [](OggVorbis_File* open) {
        ov_clear(open);
        delete open;
    });
    return [stream, name](PcmFormat& out) { DecodeOpened(stream.get(), name.c_str(), out, DeferError); };
}

bool OggLoader::Decode(const uint8_t* file, int length, const char* name, PcmFormat& out)
{
    OggVorbis_File decoder;
    if (!Open(&decoder, file, length, name)) {
        return false;
    }
    const bool decoded = DecodeOpened(&decoder, name, out, DebugError);
    ov_clear(&decoder);
    return decoded;
}
