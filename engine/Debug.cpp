#include "engine/Debug.h"

#include "engine/DebugListener.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Path.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/ProcessSignals.h"
#include "platform/os/RegularFile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

constexpr size_t TEXT_LIMIT = 4096;
const char* const MESSAGE_BOX_CAPTION = "Veskaline: Dunmarrow";
constexpr int64_t REPEAT_SECONDS = 1;

// Now in counts of the performance counter, and the counts of a second; 0 and 1 without a counter.
int64_t Now()
{
    int64_t count = 0;
    QueryPerformanceCounter(count);
    return count;
}

int64_t CountsPerSecond()
{
    int64_t frequency = 1;
    QueryPerformanceFrequency(frequency);
    return frequency;
}

// Formats into at most TEXT_LIMIT bytes including the terminator; longer texts are cut.
String FormatText(const char* format, va_list args)
{
    char buffer[TEXT_LIMIT];
    if (vsnprintf(buffer, sizeof(buffer), format, args) < 0)
        buffer[0] = '\0';
    return String(buffer);
}

} // namespace

Debug::Debug() = default;
Debug::~Debug() = default;

void Debug::Init()
{
    if (listener)
        listener->OnDebugInit();
    messageWindowShown = false;
    watchesWindowShown = false;
    errorCount = 0;
    warningCount = 0;
    watchesLocked = false;
    lastText.clear();
    heldRepeats = 0;
    if (!SetLogFile("source\\game\\log.txt") && !SetLogFile("log.txt"))
        StopLog("cannot be created");
    RefreshWatches();
}

bool Debug::SetLogFile(const char* name)
{
    logFileName = name;
    logHostPath = HostPath(logFileName);
    int file = OpenRegularDescriptor(logHostPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (file < 0)
        return false;
    close(file);
    logStopped = false;
    SetLastWordsFile(logHostPath.c_str());
    return true;
}

void Debug::StopLog(const char* why)
{
    fprintf(stderr, "log: <%s> %s (%s): the log stops here\n", logHostPath.c_str(), why, strerror(errno));
    logStopped = true;
    SetLastWordsFile(nullptr);
}

// Opened and closed for every message, so that nothing is lost when the process ends abruptly; the message
// and the newline ahead of it go in one write, without a buffer of the C library's. A log that cannot be
// written (a full disk, the file-size limit) stops, and the game goes on.
void Debug::WriteLog(const char* text)
{
    if (logFileName.empty() || logStopped)
        return;
    int file = OpenRegularDescriptor(logHostPath, O_WRONLY | O_APPEND | O_CREAT);
    if (file < 0)
        return;
    size_t length = strlen(text);
    char newline = '\n';
    iovec parts[2] = {{&newline, 0}, {const_cast<char*>(text), length}};
    if (length == 0 || text[length - 1] != '\n')
        parts[0].iov_len = 1;
    // A write cut short is followed by one for the rest, which tells why it was cut.
    size_t total = parts[0].iov_len + length;
    ssize_t written = writev(file, parts, 2);
    if (written >= 0 && size_t(written) < total) {
        size_t done = size_t(written) > parts[0].iov_len ? size_t(written) - parts[0].iov_len : 0;
        ssize_t rest = write(file, text + done, length - done);
        written = rest < 0 ? rest : written + rest;
    }
    if (written < 0 || size_t(written) != total)
        StopLog("cannot be written");
    close(file);
}

void Debug::Print(const char* text)
{
    int64_t now = Now();
    bool repeat = !lastText.empty() && lastText == text;
    if (repeat && now - lastWritten < REPEAT_SECONDS * CountsPerSecond()) {
        ++heldRepeats;
        return;
    }
    if (repeat && heldRepeats > 0) {
        // This one goes out as the count's line.
        ++heldRepeats;
        FlushRepeats();
    } else {
        FlushRepeats();
        Emit(text);
    }
    lastText = text;
    lastWritten = now;
}

void Debug::Update()
{
    int64_t now = Now();
    if (heldRepeats == 0 || now - lastWritten < REPEAT_SECONDS * CountsPerSecond())
        return;
    FlushRepeats();
    lastWritten = now;
}

// The held-back repeats go out as one line: the text with the number of times it came since it was written.
void Debug::FlushRepeats()
{
    if (heldRepeats == 0)
        return;
    String line = lastText;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (heldRepeats == 1)
        line += " (repeated once)\n";
    else
        line += FormatString(" (repeated %d times)\n", heldRepeats);
    Emit(line.c_str());
    heldRepeats = 0;
}

void Debug::Emit(const char* text)
{
    WriteLog(text);
    if (listener)
        listener->OnLogLine(text);
}

void Debug::Error(const char* text)
{
    ++errorCount;
    Print((String("***ERROR: ") + text).c_str());
}

void Debug::Warning(const char* text)
{
    ++warningCount;
    Print((String("***WARNING: ") + text).c_str());
}

void Debug::AddStatus(const char* text)
{
    status += text;
}

void Debug::ClearStatus()
{
    status.clear();
}

void Debug::AddWatch(const char* name, int* value, const char* group)
{
    watches.emplace_back(GroupIndex(group), name, value);
}

void Debug::AddWatch(const char* name, float* value, const char* group)
{
    watches.emplace_back(GroupIndex(group), name, value);
}

void Debug::AddWatch(const char* name, bool* value, const char* group)
{
    watches.emplace_back(GroupIndex(group), name, value);
}

int Debug::GroupIndex(const char* group)
{
    return listener ? listener->OnWatchGroup(group) : 0;
}

void Debug::RemoveWatch(const void* value)
{
    std::erase_if(watches, [value](const WatchEntry& watch) { return watch.GetValue() == value; });
}

void Debug::RemoveWatches(const void* owner, size_t ownerSize)
{
    uintptr_t begin = reinterpret_cast<uintptr_t>(owner);
    std::erase_if(watches, [begin, ownerSize](const WatchEntry& watch) {
        uintptr_t value = reinterpret_cast<uintptr_t>(watch.GetValue());
        return value >= begin && value - begin < ownerSize;
    });
}

void Debug::RefreshWatches()
{
    if (listener && !watchesLocked)
        listener->OnRefreshWatches();
}

// va_start has to run in the variadic function itself, so each entry point opens with this.
#define FORMAT_ARGUMENTS(text, format)                                                                                 \
    va_list args;                                                                                                      \
    va_start(args, format);                                                                                            \
    String text = FormatText(format, args);                                                                            \
    va_end(args)

void DebugPrint(const char* format, ...)
{
    FORMAT_ARGUMENTS(text, format);
    Debug::Instance()->Print(text.c_str());
}

void DebugError(const char* format, ...)
{
    FORMAT_ARGUMENTS(text, format);
    Debug::Instance()->Error(text.c_str());
}

void DebugWarning(const char* format, ...)
{
    FORMAT_ARGUMENTS(text, format);
    Debug::Instance()->Warning(text.c_str());
}

void DebugMessageBox(const char* format, ...)
{
    FORMAT_ARGUMENTS(text, format);
    // A box's text is one line of the log, also when it does not end its line itself.
    Debug::Instance()->Print(text.empty() || text.back() != '\n' ? (text + "\n").c_str() : text.c_str());
    ShowMessageBox(MESSAGE_BOX_CAPTION, text.c_str());
}

void DebugStatus(const char* format, ...)
{
    FORMAT_ARGUMENTS(text, format);
    Debug::Instance()->AddStatus(text.c_str());
}
