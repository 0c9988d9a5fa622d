#pragma once

#include <cstdint>

struct OggVorbis_File;

// Opens the decoder on a whole file held in memory: every byte is handed over at the start, nothing is ever
// read from a file behind it and it never seeks. Negative on failure, as the library reports it.
int OpenOggFromMemory(OggVorbis_File* decoder, const uint8_t* file, int length);

// The header check of both Ogg readers: true when the bytes begin with the first page of an Ogg Vorbis stream
// (the page's capture pattern and the identification packet behind its segment table); else false with a line
// behind the reader's name that says why: an Ogg file whose streams are all of another kind (a video alone)
// holds no audio stream, anything else is no Ogg bitstream.
bool CheckOggVorbisHeader(const char* who, const uint8_t* start, int bytes, const char* name);

// Whether the mixer plays the opened stream's layout; logs what it does not play, naming the file.
bool IsPlayableStream(OggVorbis_File* decoder, const char* who, const char* name);
