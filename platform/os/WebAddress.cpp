/*
 * Checks an address, then starts the opener program with it as the only argument. The new child's
 * process id is kept in a list, and its exit is collected when a later address is opened, so a
 * finished opener stays a zombie until then.
 */
#include "platform/os/WebAddress.h"

#include "platform/os/ChildProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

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
    // waitpid gives 0 while the child still runs, which keeps it listed. Its id (just reaped) or
    // -1 (nothing to wait for) takes it off.
    std::erase_if(RunningOpeners(), [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

bool IsUsableAddress(const char* address)
{
    if (!address || !*address || address[0] == '-') {
        return false; // empty, or it would read as an option of the opener
    }
    for (const char* c = address; *c; ++c) {
        // The cast keeps UTF-8 bytes from 0x80 up from counting as control characters where char
        // is signed.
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
    int result = StartChildProgram(child, program.c_str(), arguments, true);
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
