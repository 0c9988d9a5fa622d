#pragma once

#include "sound/SampleLoader.h"

#include <cstdint>

// Ogg Vorbis files, decoded whole to 16-bit little-endian PCM.
class OggLoader : public SampleLoader
{
public:
    bool CanLoad(const char* fileName) override;
    bool Load(const char* fileName, PcmFormat& out) override;
    // Reads the file and opens the stream, whose headers are checked then; the decoding is left for later.
    PendingDecode LoadLater(const char* fileName, PcmFormat& out) override;

    // Decodes a file copy held in memory (the caller keeps and frees it); name is for the log.
    static bool Decode(const uint8_t* file, int length, const char* name, PcmFormat& out);
};
