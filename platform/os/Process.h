#pragma once

// Ending the process.

// Runs the static destructors and exit handlers.
[[noreturn]] void ExitProcess(int exitCode);
// Ends at once without clean-up, after flushing the standard streams.
[[noreturn]] void AbnormalEnd(int exitCode);
