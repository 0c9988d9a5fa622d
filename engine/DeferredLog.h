#pragma once

// Errors raised on a thread other than the main one (the refill timer's, a decoding's, a background write's)
// wait here until the main thread writes them to the log: neither the log nor its listener is thread-safe.
void DeferError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Main thread only: logs and forgets the waiting errors, in the order they came.
void FlushDeferredLog();

// How code that runs on either thread logs its errors: DebugError on the main thread, DeferError on another.
using ErrorLog = void (*)(const char* format, ...);
