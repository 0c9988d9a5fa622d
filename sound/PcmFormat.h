#pragma once

#include <cstdint>

// Decoded PCM as a loader or stream describes it. data is interleaved little-endian, allocated with malloc
// by the loader and freed by whoever takes it; null means no data (the buffer is made silent).
struct PcmFormat {
    int rate = 0;     // frames per second
    int bits = 0;     // bits per sample: 16 for Ogg Vorbis, as stored for WAV
    int channels = 0; // 1 or 2
    int frames = 0;
    uint8_t* data = nullptr;
    int bytes = 0; // length of data
};
