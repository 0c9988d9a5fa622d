#pragma once

struct PcmFormat;

// Decodes one kind of sound file whole. The manager keeps one of each registered loader and uses the
// first that accepts a file name.
class SampleLoader
{
public:
    virtual ~SampleLoader() = default;

    // Looks at the name only (or, for a name without extension, whether the completed name exists).
    virtual bool CanLoad(const char* fileName) = 0;
    // True with out filled (data for the caller to free), or false with out untouched.
    virtual bool Load(const char* fileName, PcmFormat& out) = 0;
};
