#pragma once

#include "engine/String.h"
#include "sound/SampleStream.h"

#include <cstdint>
#include <memory>

struct OggVorbis_File;

// An Ogg Vorbis file held whole in memory and decoded on demand; at its end it starts again.
class OggStream : public SampleStream
{
public:
    OggStream();
    ~OggStream() override;

    bool CanLoad(const char* fileName) override;
    bool Create(const char* fileName, PcmFormat& out) override;
    bool Close() override;
    int Refill(void* buffer, int length) override;

    // Takes over a malloc'ed file copy and opens the decoder on it, as Create does after reading the file.
    bool Open(uint8_t* file, int length, const char* name, PcmFormat& out);

private:
    uint8_t* file = nullptr;
    int fileSize = 0;
    String fileName;
    // PCM bytes decoded since the decoder was last opened; 0 at an end means the file holds no sound.
    long decodedSinceOpen = 0;
    bool silenceReported = false;
    std::unique_ptr<OggVorbis_File> decoder;
    bool decoderOpen = false;
};
