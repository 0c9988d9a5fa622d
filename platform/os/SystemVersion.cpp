/*
 * Reads the first three numbers of uname's release text; "6.8.0-45-generic" gives 6, 8 and 0, and
 * numbers that cannot be read stay 0.
 */
#include "platform/os/SystemVersion.h"

#include <cstdio>
#include <sys/utsname.h>

SystemVersion GetSystemVersion()
{
    SystemVersion version;
    utsname names;
    if (uname(&names) == 0) {
        std::sscanf(names.release, "%d.%d.%d", &version.major, &version.minor, &version.build);
    }
    return version;
}
