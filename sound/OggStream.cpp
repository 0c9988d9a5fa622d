/*
 * Plays an Ogg Vorbis file in an endless loop from a copy in memory. Create reads the file and
 * Open takes the copy over, opens the decoder and reports the format; Refill then decodes piece by
 * piece and reopens the decoder on the same bytes at the end. Close frees both and may be called
 * repeatedly. Refill logs through DeferError because it runs on the refill timer's thread, while
 * the other methods log directly.
 */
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

bool CheckHeader(const uint8_t* start, int bytes, const char* name)
{
    return CheckOggVorbisHeader("OggStream", start, bytes, name);
}

const SoundFileKind Kind{"OGG", "OggStream", "OggStream::Create: ", "OggStream: not enough memory\n", CheckHeader};

} // namespace

OggStream::OggStream() : decoder(std::make_unique<OggVorbis_File>()) {}

OggStream::~OggStream()
{
    // Tests the copy and not decoderOpen, since a file that the decoder refused is still held.
    if (file) {
        Close();
    }
}

bool OggStream::CanLoad(const char* fileName)
{
    return AcceptsSoundFile(fileName, Kind.extension);
}

bool OggStream::Create(const char* fileName, PcmFormat& out)
{
    String name;
    int length = 0;
    uint8_t* copy = ReadSoundFile(fileName, Kind, name, length);
    if (!copy) {
        return false;
    }
    return Open(copy, length, name.c_str(), out);
}

bool OggStream::Open(uint8_t* copy, int length, const char* name, PcmFormat& out)
{
    Close();
    file = copy;
    fileSize = length;
    // Refill needs the name for its log long after the caller's string may be gone.
    fileName = name;
    decodedSinceOpen = 0;
    silenceReported = false;
    decoderOpen = OpenOggFromMemory(decoder.get(), file, fileSize) >= 0;
    if (!decoderOpen) {
        DebugError("OggStream: <%s> does not appear to be an Ogg bitstream.\n", name);
        return false;
    }
    if (!IsPlayableStream(decoder.get(), Kind.who, name)) {
        Close();
        return false;
    }
    const vorbis_info* info = ov_info(decoder.get(), -1);
    out.rate = int(info->rate);
    out.bits = 16;
    out.channels = info->channels;
    // Only the format is known at this point; the sound itself comes through Refill.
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
    // Asks for little-endian, 16-bit, signed samples. One call may give far fewer bytes than
    // length, so the caller has to go by the count returned.
    const long count = ov_read(decoder.get(), static_cast<char*>(buffer), length, 0, 2, 1, &bitstream);
    if (count > 0) {
        decodedSinceOpen += count;
        return int(count);
    }
    if (count < 0) {
        // The decoder stays open, so the next call tries to read on from here.
        DeferError("Oggstream::Refill not ok (%ld)!\n", count);
        return 0;
    }
    // A file of headers only ends at once on every round: said once, not on each tick.
    if (decodedSinceOpen == 0 && !silenceReported) {
        DeferError("OggStream: <%s> holds no sound: the stream stays silent\n", fileName.c_str());
        silenceReported = true;
    }
    decodedSinceOpen = 0;
    // The memory source cannot seek, so starting again means opening anew. This round still
    // returns 0, and sound comes again with the next call.
    ov_clear(decoder.get());
    decoderOpen = OpenOggFromMemory(decoder.get(), file, fileSize) >= 0;
    if (!decoderOpen) {
        DeferError("Input does not appear to be an Ogg bitstream.\n");
    }
    return 0;
}
