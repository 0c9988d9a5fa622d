#include "platform/os/ProcessSignals.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const int IGNORED_SIGNALS[] = {SIGXFSZ, SIGPIPE};

volatile sig_atomic_t closeSignal = 0;
// 0 without a deadline, 1 armed, 2 running since the first close request.
volatile sig_atomic_t shutdownDeadline = 0;
void (*volatile outsideCloseSignal)(int) = nullptr;
char lastWordsFile[4096];

const char* const OVERRAN_LINE =
    "***ERROR: the shutdown did not end within 15 s of the close signal: the process ends\n";

void WriteAll(int file, const char* text)
{
    for (size_t left = strlen(text); left > 0;) {
        ssize_t written = write(file, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// A signal that follows the first waits for the shutdown the first began: timeout sends one to the program and
// one to its group. SIGKILL is the way to end it at once.
void OnCloseSignal(int signal, siginfo_t* info, void*)
{
    if (auto outside = outsideCloseSignal; outside && info->si_pid != getpid()) {
        outside(signal);
        return;
    }
    StartShutdownDeadline();
    closeSignal = 1;
}

void OnShutdownOverran(int, siginfo_t*, void*)
{
    EndWithLastWords(OVERRAN_LINE, SHUTDOWN_OVERRAN_EXIT_CODE);
}

void Handle(int signal, void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction action = {};
    action.sa_sigaction = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigaction(signal, &action, nullptr);
}

// SIG_IGN or SIG_DFL.
void SetDisposition(int signal, void (*disposition)(int))
{
    struct sigaction action = {};
    action.sa_handler = disposition;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void InstallProcessSignals()
{
    InstallCloseSignals();
    Handle(SIGALRM, OnShutdownOverran);
    // A closed pipe behind standard error loses the line written to it, never the game.
    for (int signal : IGNORED_SIGNALS)
        SetDisposition(signal, SIG_IGN);
    shutdownDeadline = 1;
}

void InstallCloseSignals()
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        Handle(signal, OnCloseSignal);
}

void SetOutsideCloseSignalHandler(void (*handler)(int signal))
{
    outsideCloseSignal = handler;
}

void StartShutdownDeadline()
{
    if (shutdownDeadline == 1) {
        shutdownDeadline = 2;
        alarm(SHUTDOWN_PATIENCE_SECONDS);
    }
}

bool CloseSignalPending()
{
    return closeSignal != 0;
}

bool TakeCloseSignal()
{
    if (!closeSignal)
        return false;
    closeSignal = 0;
    return true;
}

void SetLastWordsFile(const char* hostPath)
{
    lastWordsFile[0] = '\0';
    if (hostPath && strlen(hostPath) < sizeof(lastWordsFile))
        strcpy(lastWordsFile, hostPath);
}

void WriteLastWords(const char* line)
{
    WriteAll(STDERR_FILENO, line);
    if (lastWordsFile[0]) {
        int file = open(lastWordsFile, O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat info = {};
        // Only into the log itself, never through something that took its place.
        if (file >= 0 && (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)) {
            close(file);
            file = -1;
        }
        if (file >= 0) {
            // The log's lines end where the next begins: the last one may still be open.
            char last = '\n';
            off_t size = lseek(file, 0, SEEK_END);
            if (size > 0 && pread(file, &last, 1, size - 1) == 1 && last != '\n')
                WriteAll(file, "\n");
            WriteAll(file, line);
            close(file);
        }
    }
}

void EndWithLastWords(const char* line, int exitCode)
{
    WriteLastWords(line);
    _exit(exitCode);
}
