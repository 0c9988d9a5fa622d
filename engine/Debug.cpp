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
#include <sys/stat.h>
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

constexpr int LOG_OPEN_FLAGS = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
const char* const ERROR_PREFIX = "***ERROR: ";

// What stands at the log's name that the log must not be written into; null for a plain file of one name.
const char* ForeignKind(const struct stat& info)
{
    if (const char* kind = SpecialFileKind(info.st_mode); *kind)
        return kind;
    if (S_ISREG(info.st_mode) && info.st_nlink > 1)
        return "a hard link";
    return nullptr;
}

// The log, emptied, as a plain file of one name at its place: whatever else stands there (a link, a hard link
// to a file elsewhere, a FIFO) is removed first and said on standard error, so the log never reaches a
// file outside its folder; a directory stays and refuses it. The file is emptied only once it is known to be
// that plain file.
int CreateLog(const String& hostPath)
{
    struct stat info = {};
    if (lstat(hostPath.c_str(), &info) == 0) {
        const char* kind = ForeignKind(info);
        if (kind && unlink(hostPath.c_str()) == 0)
            fprintf(stderr, "log: <%s> was %s; it is removed, never written through\n", hostPath.c_str(), kind);
    }
    int file = open(hostPath.c_str(), LOG_OPEN_FLAGS | O_CREAT, 0666);
    if (file < 0)
        return -1;
    int refusal = 0;
    if (fstat(file, &info) != 0)
        refusal = errno;
    else if (!S_ISREG(info.st_mode) || ForeignKind(info))
        refusal = EINVAL; // put there since the check above
    else if (ftruncate(file, 0) != 0)
        refusal = errno;
    if (refusal == 0)
        return file;
    close(file);
    errno = refusal;
    return -1;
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
        StopLog(FormatString("cannot be created (%s)", strerror(errno)).c_str());
    RefreshWatches();
}

bool Debug::SetLogFile(const char* name)
{
    logFileName = name;
    logHostPath = HostPath(logFileName);
    int file = CreateLog(logHostPath);
    if (file < 0)
        return false;
    struct stat info = {};
    fstat(file, &info);
    logDevice = info.st_dev;
    logInode = info.st_ino;
    close(file);
    logStopped = false;
    SetLastWordsFile(logHostPath.c_str());
    return true;
}

void Debug::StopLog(const char* why)
{
    fprintf(stderr, "log: <%s> %s: the log stops here, its errors go to standard error\n", logHostPath.c_str(), why);
    logStopped = true;
    SetLastWordsFile(nullptr);
}

// Opened and closed for every message, so that nothing is lost when the process ends abruptly; the message
// and the newline ahead of it go in one write, without a buffer of the C library's. A log that cannot be
// written (a full disk, the file-size limit), or that something other than a plain file of its own has taken
// the place of, stops, and the game goes on; its errors then go to standard error.
void Debug::WriteLog(const char* text)
{
    if (logFileName.empty())
        return;
    size_t length = strlen(text);
    bool newlineFirst = length == 0 || text[length - 1] != '\n';
    if (logStopped) {
        if (strncmp(text, ERROR_PREFIX, strlen(ERROR_PREFIX)) == 0)
            fprintf(stderr, "%s%s", text, newlineFirst ? "\n" : "");
        return;
    }
    int file = OpenLog();
    if (file < 0)
        return;
    char newline = '\n';
    iovec parts[2] = {{&newline, newlineFirst ? 1u : 0u}, {const_cast<char*>(text), length}};
    // A write cut short is followed by one for the rest, which tells why it was cut.
    size_t total = parts[0].iov_len + length;
    ssize_t written = writev(file, parts, 2);
    if (written >= 0 && size_t(written) < total) {
        size_t done = size_t(written) > parts[0].iov_len ? size_t(written) - parts[0].iov_len : 0;
        ssize_t rest = write(file, text + done, length - done);
        written = rest < 0 ? rest : written + rest;
    }
    if (written < 0 || size_t(written) != total)
        StopLog(FormatString("cannot be written (%s)", strerror(errno)).c_str());
    close(file);
}

// The log for one message: the file made at SetLogFile, or a plain file of one name that took its place (it
// was removed and is made again). Anything else there stops the log; -1 also, silently, when it cannot be opened.
int Debug::OpenLog()
{
    int file = open(logHostPath.c_str(), LOG_OPEN_FLAGS | O_APPEND | O_CREAT, 0666);
    struct stat info = {};
    const char* kind = nullptr;
    if (file < 0 && errno == ENXIO && lstat(logHostPath.c_str(), &info) == 0) {
        kind = ForeignKind(info); // a FIFO without a reader, or a socket
    } else if (file < 0) {
        kind = errno == ELOOP ? "a link" : errno == EISDIR ? "a directory" : nullptr;
    } else if (fstat(file, &info) == 0) {
        bool ours = info.st_dev == logDevice && info.st_ino == logInode;
        kind = S_ISDIR(info.st_mode) ? "a directory" : ours && S_ISREG(info.st_mode) ? nullptr : ForeignKind(info);
        logDevice = info.st_dev;
        logInode = info.st_ino;
    }
    if (!kind)
        return file;
    if (file >= 0)
        close(file);
    StopLog(FormatString("is now %s, never written through", kind).c_str());
    return -1;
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
