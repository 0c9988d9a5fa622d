#include "platform/os/WebAddress.h"

#include "platform/os/ProcessSignals.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{

std::string& Opener()
{
    static std::string opener = "xdg-open";
    return opener;
}

std::vector<pid_t>& RunningOpeners()
{
    static std::vector<pid_t> running;
    return running;
}

// Openers that have finished are reaped whenever another one starts; other children are left alone.
void ReapFinishedOpeners()
{
    std::erase_if(RunningOpeners(), [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

bool IsUsableAddress(const char* address)
{
    if (!address || !*address || address[0] == '-') {
        return false; // empty, or it would read as an option of the opener
    }
    for (const char* c = address; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

bool OpenWebAddress(const char* address)
{
    if (!IsUsableAddress(address)) {
        std::fprintf(stderr, "web address: refusing to open \"%s\"\n", address ? address : "");
        return false;
    }
    ReapFinishedOpeners();
    std::string program = Opener();
    std::string argument = address;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t ignored = IgnoredSignals();
    posix_spawnattr_setsigdefault(&attributes, &ignored);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    int result = posix_spawnp(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        std::fprintf(stderr, "web address: could not start %s (%s)\n", program.c_str(), std::strerror(result));
        return false;
    }
    RunningOpeners().push_back(child);
    return true;
}

void SetWebOpener(const char* program)
{
    Opener() = program ? program : "xdg-open";
}
