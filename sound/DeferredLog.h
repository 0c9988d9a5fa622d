#pragma once

// Errors raised on the refill timer's thread wait here until the main thread writes them to the log.
void DeferError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Main thread only: logs and forgets the waiting errors, in the order they came.
void FlushDeferredLog();
