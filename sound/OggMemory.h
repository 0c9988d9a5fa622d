#pragma once

#include <cstdint>

struct OggVorbis_File;

// Opens the decoder on a whole file held in memory: every byte is handed over at the start, nothing is ever
// read from a file behind it and it never seeks. Negative on failure, as the library reports it.
int OpenOggFromMemory(OggVorbis_File* decoder, const uint8_t* file, int length);
