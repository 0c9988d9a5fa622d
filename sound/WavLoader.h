#pragma once

#include "sound/SampleLoader.h"

#include <cstdint>

// RIFF WAVE files, kept in their stored sample width.
class WavLoader : public SampleLoader
{
public:
    bool CanLoad(const char* fileName) override;
    bool Load(const char* fileName, PcmFormat& out) override;

    // Takes over a malloc'ed file copy: on success it becomes out's data block, on failure it is freed.
    // name is for the log.
    static bool Parse(uint8_t* file, int length, const char* name, PcmFormat& out);
};
