#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sound files made in the test, so no fixture needs to be stored.

// A canonical RIFF WAVE file (44-byte header) around the given PCM bytes.
std::string WavFile(int rate, int channels, int bits, const std::string& pcm);

// Interleaved 16-bit PCM bytes of a sine per channel, loud enough to survive encoding.
std::string SinePcm(int rate, int channels, int frames);

// An Ogg Vorbis file of exactly these 16-bit frames.
std::string OggFile(int rate, int channels, const std::string& pcm);

// An Ogg file of one stream that is not sound: the identification and comment headers of a video stream.
std::string VideoOnlyOgg();
