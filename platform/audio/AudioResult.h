#pragma once

// Outcome of a sound device or buffer call; callers log the number when a call fails.
enum class AudioResult : unsigned {
    Ok = 0,
    NoDevice = 1,          // no audio driver or no output device could be opened
    BadFormat = 2,         // channels, bits, rate or size out of range
    BadArgument = 3,       // a value out of range: volume above 0, cursor past the end, ...
    ControlNotEnabled = 4, // volume or frequency change on a buffer created without that control
    NotLocked = 5,         // unlock without a matching lock
    AlreadyLocked = 6,     // the memory is locked already (by this buffer or a duplicate)
};
