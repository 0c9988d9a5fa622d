#pragma once

// PCM layout of a buffer: interleaved, 8-bit unsigned or 16-bit signed little-endian samples.
struct AudioFormat {
    int channels = 0; // 1 or 2; mono plays on both output channels
    int rate = 0;     // frames per second
    int bits = 0;     // 8 or 16

    int BlockAlign() const { return channels * (bits / 8); }
};
