#pragma once

#include "engine/String.h"

#include <cstdint>

// File-name rules and file reading shared by the sound loaders and streams.

// A name with a '.' is accepted when its last three characters, upper-cased, equal the extension ("OGG",
// "WAV"); a name without one when the name plus "." and the extension exists.
bool AcceptsSoundFile(const char* fileName, const char* extension);

// The name with "." and the extension appended when it contains no '.'.
String CompleteSoundFileName(const char* fileName, const char* extension);

// The common start of loading: null without a message when the name is refused; else the completed name is
// logged behind the heading and the whole file is read into a malloc'ed block (the caller frees it). Null
// also for an empty or missing file, and, with the memory line logged, when the block cannot be allocated.
uint8_t* ReadSoundFile(const char* fileName, const char* extension, const char* heading, const char* memoryLine,
                       String& name, int& length);
