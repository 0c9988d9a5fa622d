#pragma once

#include "engine/String.h"
#include "platform/phys/ErrorHandler.h"

#include <vector>

// The game's handler of the physics kit's reports: reports become warnings, errors and assertions end the
// process (exit status 3) after their log entry, unless their file and line were disabled.
class HavokError : public phys::ErrorHandler
{
public:
    void Assert(const char* kind, const char* message, const char* file, int line) override;
    void Error(const char* kind, const char* message, const char* file, int line) override;
    void Report(const char* kind, const char* message, const char* file, int line) override;
    // Errors and assertions raised later at this file and line are ignored.
    void Disable(const char* file, int line);
    // The file is compared by its name alone, without regard to the case of its letters.
    bool IsDisabled(const char* file, int line) const;

    // The name after the last "/" and, within that, after the last "\".
    static const char* StripPath(const char* file);

private:
    struct DisabledEntry {
        String file;
        int line;
    };

    std::vector<DisabledEntry> disabled;
};
