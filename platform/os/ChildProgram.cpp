#include "platform/os/ChildProgram.h"

#include <csignal>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

int StartChildProgram(pid_t& child, const char* program, char* const arguments[], bool search)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Also a signal that the game's own launcher left ignored (SIGCHLD) or blocked.
    sigset_t every;
    sigfillset(&every);
    posix_spawnattr_setsigdefault(&attributes, &every);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Also what a library opened without close-on-exec (a save's lock included) stays with the game.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    int result = search ? posix_spawnp(&child, program, &actions, &attributes, arguments, environ)
                        : posix_spawn(&child, program, &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return result;
}
