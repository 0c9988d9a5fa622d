#include "sound/OggStream.h"

#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "engine/Factories.h"
#include "sound/OggMemory.h"
#include "sound/PcmFormat.h"
#include "sound/SoundFile.h"

#include <cstdlib>
#include <vorbis/vorbisfile.h>

namespace
{

FactoryRegistrar<SampleStreamFactory, OggStream> registrar("OggStream");

} // namespace

OggStream::OggStream() : decoder(std::make_unique<OggVorbis_File>()) {}

OggStream::~OggStream()
{
    if (file) {
        Close();
    }
}

bool OggStream::CanLoad(const char* fileName)
{
    return AcceptsSoundFile(fileName, "OGG");
}

bool OggStream::Create(const char* fileName, PcmFormat& out)
{
    String name;
    int length = 0;
    uint8_t* copy =
        ReadSoundFile(fileName, "OGG", "OggStream::Create: ", "OggStream: not enough memory\n", name, length);
    if (!copy) {
        return false;
    }
    return Open(copy, length, out);
}

bool OggStream::Open(uint8_t* copy, int length, PcmFormat& out)
{
    Close();
    file = copy;
    fileSize = length;
    decoderOpen = OpenOggFromMemory(decoder.get(), file, fileSize) >= 0;
    if (!decoderOpen) {
        DebugError("OggStream: Input does not appear to be an Ogg bitstream.\n");
        return false;
    }
    const vorbis_info* info = ov_info(decoder.get(), -1);
    out.rate = int(info->rate);
    out.bits = 16;
    out.channels = info->channels;
    out.frames = 0;
    out.data = nullptr;
    out.bytes = 0;
    return true;
}

bool OggStream::Close()
{
    if (decoderOpen) {
        ov_clear(decoder.get());
        decoderOpen = false;
    }
    std::free(file);
    file = nullptr;
    fileSize = 0;
    return true;
}

int OggStream::Refill(void* buffer, int length)
{
    if (!decoderOpen) {
        return 0;
    }
    int bitstream = 0;
    const long count = ov_read(decoder.get(), static_cast<char*>(buffer), length, 0, 2, 1, &bitstream);
    if (count > 0) {
        return int(count);
    }
    if (count < 0) {
        DeferError("Oggstream::Refill not ok (%ld)!\n", count);
        return 0;
    }
    ov_clear(decoder.get());
    decoderOpen = OpenOggFromMemory(decoder.get(), file, fileSize) >= 0;
    if (!decoderOpen) {
        DeferError("Input does not appear to be an Ogg bitstream.\n");
    }
    return 0;
}
