// Preloaded into the real program (LD_PRELOAD), it makes chosen file calls fail as a hostile file system does.
// DUNMARROW_FAULTS holds rules separated by ';', each CALL:TEXT:WHAT: a call (flock, rename, link, open) on a file
// whose path holds TEXT (the descriptor's path for flock, the new name for rename and link, the path opened for
// open; a TEXT ending in '$' ends the path) fails with the errno named by
// WHAT (ENOLCK, EOPNOTSUPP, ENOSYS, EPERM, EIO; "EIO*1" the first time only) or, for "delay=MS", waits that long
// and then goes on.
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

struct Rule {
    std::string call;
    std::string text;
    std::string what;
    int times = -1; // "EIO*1": the calls it fails, then no more; -1 every one
};

std::vector<Rule> ReadRules()
{
    std::vector<Rule> rules;
    const char* faults = getenv("DUNMARROW_FAULTS");
    std::string all = faults ? faults : "";
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(';', start);
        if (end == std::string::npos)
            end = all.size();
        std::string rule = all.substr(start, end - start);
        size_t first = rule.find(':');
        size_t second = rule.rfind(':');
        if (first != std::string::npos && second > first) {
            std::string what = rule.substr(second + 1);
            size_t star = what.find('*');
            rules.push_back({rule.substr(0, first), rule.substr(first + 1, second - first - 1), what,
                             star == std::string::npos ? -1 : atoi(what.c_str() + star + 1)});
        }
        start = end + 1;
    }
    return rules;
}

std::vector<Rule>& Rules()
{
    static std::vector<Rule> rules = ReadRules();
    return rules;
}

int ErrorNumber(const std::string& name)
{
    if (name == "ENOLCK")
        return ENOLCK;
    if (name == "EOPNOTSUPP")
        return EOPNOTSUPP;
    if (name == "ENOSYS")
        return ENOSYS;
    if (name == "EPERM")
        return EPERM;
    return EIO;
}

// The path holds the text; a text ending in '$' ends the path.
bool Matches(const std::string& path, const std::string& text)
{
    if (text.empty() || text.back() != '$')
        return path.find(text) != std::string::npos;
    size_t length = text.size() - 1;
    return path.size() >= length && path.compare(path.size() - length, length, text, 0, length) == 0;
}

// 0 when the call goes on, else the errno it fails with.
int Fault(const char* call, const std::string& path)
{
    for (Rule& rule : Rules()) {
        if (rule.call != call || !Matches(path, rule.text))
            continue;
        if (rule.what.rfind("delay=", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(atoi(rule.what.c_str() + 6)));
            return 0;
        }
        if (rule.times == 0)
            continue;
        if (rule.times > 0)
            rule.times--;
        return ErrorNumber(rule.what.substr(0, rule.what.find('*')));
    }
    return 0;
}

std::string DescriptorPath(int file)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", file);
    ssize_t length = readlink(link, path, sizeof(path) - 1);
    return length > 0 ? std::string(path, size_t(length)) : "";
}

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A call from one name to another, judged by the new name.
int FromTo(const char* call, int (*next)(const char*, const char*), const char* from, const char* to)
{
    if (int error = Fault(call, to)) {
        errno = error;
        return -1;
    }
    return next(from, to);
}

} // namespace

extern "C" int flock(int file, int operation)
{
    static auto next = Next<int (*)(int, int)>("flock");
    if (int error = Fault("flock", DescriptorPath(file))) {
        errno = error;
        return -1;
    }
    return next(file, operation);
}

extern "C" int rename(const char* from, const char* to)
{
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    return FromTo("rename", next, from, to);
}

extern "C" int link(const char* from, const char* to)
{
    static auto next = Next<int (*)(const char*, const char*)>("link");
    return FromTo("link", next, from, to);
}

extern "C" int open(const char* path, int flags, ...)
{
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (int error = Fault("open", path)) {
        errno = error;
        return -1;
    }
    return next(path, flags, mode);
}
