#pragma once

// The operating system's version numbers (the kernel release, "major.minor.build").
struct SystemVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
};

SystemVersion GetSystemVersion();
