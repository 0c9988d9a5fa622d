#pragma once

// The kit's error log. Every failure the kit reports goes through one replaceable handler, so the game
// can route it into its own log; without a handler the text goes to standard error.
namespace gfx
{

using LogHandler = void (*)(const char* text);

// Null restores the default (standard error).
void SetLogHandler(LogHandler handler);

// Formats one line (a newline is appended when missing) and hands it to the handler.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace gfx
