/*
 * Ends the process with or without the exit handlers.
 */
#include "platform/os/Process.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void ExitProcess(int exitCode)
{
    std::exit(exitCode);
}

void AbnormalEnd(int exitCode)
{
    std::fflush(nullptr);
    _exit(exitCode);
}
