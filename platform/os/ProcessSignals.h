#pragma once

#include <csignal>

// The signals the process answers and how it ends when it cannot end in order.

// Exit statuses of their own, beside a normal shutdown's 123. A lost display and a window destroyed from outside
// share theirs.
constexpr int SHUTDOWN_OVERRAN_EXIT_CODE = 4;
constexpr int DISPLAY_LOST_EXIT_CODE = 5;
// How long an orderly shutdown may take after the first close request.
constexpr unsigned SHUTDOWN_PATIENCE_SECONDS = 15;

// The program's own signal set-up, once at its start: SIGTERM, SIGINT and SIGHUP ask for a close, and an orderly
// shutdown that has not ended SHUTDOWN_PATIENCE_SECONDS after the first of them ends the process with a line
// and SHUTDOWN_OVERRAN_EXIT_CODE; SIGXFSZ and SIGPIPE are ignored, so a write past the file-size limit or into a
// closed pipe fails with its error.
void InstallProcessSignals();
// The other close requests (the window's close box, a destroyed window) start the same deadline. Async-signal-safe;
// nothing without InstallProcessSignals.
void StartShutdownDeadline();
// Only the close signals, without the deadline (what starting the window system needs).
void InstallCloseSignals();
// For a test program, which runs the game inside itself: a close signal that comes from outside (another
// process's, a Ctrl-C) goes to the handler instead of asking for a close, so that the test program ends on it;
// one the program raises itself still asks for a close. Null, the default, takes every close signal as a close.
void SetOutsideCloseSignalHandler(void (*handler)(int signal));
// True once a close signal arrived since the last call.
bool TakeCloseSignal();
// True while a close signal waits to be taken.
bool CloseSignalPending();

// The file that lines written as the process ends go to, beside standard error (the log); null for none.
void SetLastWordsFile(const char* hostPath);
// Writes the line to standard error and appends it to the last words' file. Async-signal-safe.
void WriteLastWords(const char* line);
// The same, then ends the process with the status.
[[noreturn]] void EndWithLastWords(const char* line, int exitCode);
