#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"
#include "engine/WatchEntry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DebugListener;

// The diagnostic channel: the log file, the messages window, the per-frame status text and the watches.
class Debug : public Singleton<Debug>
{
public:
    Debug();
    ~Debug() override;

    // The listener hears every log line and watch change; null detaches it.
    void SetListener(DebugListener* newListener) { listener = newListener; }
    // Lets the listener make its (hidden) windows, zeroes the counts and truncates the log.
    void Init();
    // Stores the name and empties the file; false when it cannot be created (the name stays).
    bool SetLogFile(const char* name);
    // Appends the text unchanged, after a newline when the text does not end in one.
    void WriteLog(const char* text);

    // Logs the text and hands it to the listener. A text equal to the last one, logged again within a second
    // of its last writing, is held back and counted; the count goes out with the text when it next comes after
    // that second, when another text comes, or at the idle call after that second.
    void Print(const char* text);
    // Called every idle call: held-back repeats go out once a second has passed since their text was written.
    void Update();
    // Writes the held-back repeats now, as the text followed by their count.
    void FlushRepeats();
    void Error(const char* text);
    void Warning(const char* text);
    int GetErrorCount() const { return errorCount; }
    int GetWarningCount() const { return warningCount; }

    void AddStatus(const char* text);
    void ClearStatus();
    const String& GetStatus() const { return status; }

    // A watch reads its value every refresh: remove it before the value dies.
    void AddWatch(const char* name, int* value, const char* group);
    void AddWatch(const char* name, float* value, const char* group);
    void AddWatch(const char* name, bool* value, const char* group);
    void RemoveWatch(const void* value);
    // Removes every watch on a value inside the owner's bytes; for destructors: RemoveWatches(this, sizeof(*this)).
    void RemoveWatches(const void* owner, size_t ownerSize);
    void RefreshWatches();
    const std::vector<WatchEntry>& GetWatches() const { return watches; }
    std::vector<WatchEntry>& GetWatches() { return watches; }

    bool AreWatchesLocked() const { return watchesLocked; }
    void SetWatchesLocked(bool locked) { watchesLocked = locked; }
    bool IsMessageWindowShown() const { return messageWindowShown; }
    void SetMessageWindowShown(bool shown) { messageWindowShown = shown; }
    bool IsWatchesWindowShown() const { return watchesWindowShown; }
    void SetWatchesWindowShown(bool shown) { watchesWindowShown = shown; }

private:
    // One line on standard error with the reason, then no more writes until the next SetLogFile.
    void StopLog(const char* why);
    int OpenLog();

    int GroupIndex(const char* group);
    void Emit(const char* text);

    DebugListener* listener = nullptr;
    bool messageWindowShown = false;
    bool watchesWindowShown = false;
    int errorCount = 0;
    int warningCount = 0;
    bool watchesLocked = false;
    String logFileName;
    // The name resolved once: every message opens the file again.
    String logHostPath;
    // The file the log was made as, or last found as.
    uint64_t logDevice = 0;
    uint64_t logInode = 0;
    // Set when the log could not be written: one line went to standard error, and nothing more is tried.
    bool logStopped = false;
    std::vector<WatchEntry> watches;
    String status;
    // The last text logged, when it was last written (performance-counter counts) and how often it came again
    // since without being written.
    String lastText;
    int64_t lastWritten = 0;
    int heldRepeats = 0;
};

// printf-style entry points; each formats into at most 4095 characters.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs the text, then shows it in a modal box with an OK button.
void DebugMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));
