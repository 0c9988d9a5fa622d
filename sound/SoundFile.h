#pragma once

#include "engine/String.h"

#include <cstdint>

// File-name rules, file reading and format checks shared by the sound loaders and streams.

// Whether the first bytes of a file (all of them for a short file) begin a file of the reader's kind; logs
// why not, naming the file.
using SoundHeaderCheck = bool (*)(const uint8_t* start, int bytes, const char* name);

// One kind of sound file as a reader sees it.
struct SoundFileKind {
    const char* extension;  // "OGG", "WAV"
    const char* who;        // the reader, at the start of its lines: "OggLoader"
    const char* heading;    // the progress line before the name: "OggLoader::Load "
    const char* memoryLine; // the line when the copy finds no memory
    SoundHeaderCheck checkHeader;
};

// Beyond any sound the game plays (an hour of CD-quality PCM is 635 MB); a larger file is not read.
constexpr int MaxSoundFileBytes = 1 << 30;

// Every header check sees at least this many bytes of a longer file.
constexpr int SoundHeaderBytes = 512;

// A name with a '.' is accepted when its last three characters, upper-cased, equal the extension ("OGG",
// "WAV"); a name without one when the name plus "." and the extension exists.
bool AcceptsSoundFile(const char* fileName, const char* extension);

// The name with "." and the extension appended when it contains no '.'.
String CompleteSoundFileName(const char* fileName, const char* extension);

// The common start of loading: null without a message when the name is refused; else the completed name is
// logged behind the heading and the whole file is read into a malloc'ed block (the caller frees it), once
// its header has passed the kind's check, so a file of another kind is never read whole. Null also, each
// with its line, for an empty file, a header of another kind and a block that cannot be allocated; a
// missing file has been warned about by the length query.
uint8_t* ReadSoundFile(const char* fileName, const SoundFileKind& kind, String& name, int& length);

// Whether the mixer plays PCM of this layout; logs what it does not play, naming the file.
bool IsPlayableSound(const char* who, const char* name, uint32_t rate, int channels, int bits);
