#pragma once

struct PcmFormat;

// A sound decoded bit by bit for a streamed sample; it starts again at its end, so it never runs out.
class SampleStream
{
public:
    virtual ~SampleStream() = default;

    virtual bool CanLoad(const char* fileName) = 0;
    // Opens the file and fills out's rate, bits and channels (no data).
    virtual bool Create(const char* fileName, PcmFormat& out) = 0;
    virtual bool Close() = 0;
    // Writes up to length PCM bytes and returns how many; 0 when nothing was written. Runs on the refill
    // timer's thread, so it must not write the log itself.
    virtual int Refill(void* buffer, int length) = 0;
};
