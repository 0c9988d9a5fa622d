#pragma once

#include <functional>

struct PcmFormat;

// The decoding left of a load once its file is read: it may run on any thread and logs only through
// DeferError.
using PendingDecode = std::function<void(PcmFormat& out)>;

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
    // Load in two steps, for a loader whose decoding takes long: reads and checks the file here and answers
    // the decoding still to do, with out untouched; answers none where nothing is left, with out as Load
    // leaves it. By default the load is done whole here.
    virtual PendingDecode LoadLater(const char* fileName, PcmFormat& out)
    {
        Load(fileName, out);
        return nullptr;
    }
};
