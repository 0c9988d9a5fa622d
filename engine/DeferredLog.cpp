#include "engine/DeferredLog.h"

#include "engine/Debug.h"
#include "engine/String.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace
{

constexpr int TextBytes = 4096;
// Bounded, so a stream that fails on every tick while nobody flushes cannot grow it without end.
constexpr size_t MaxWaiting = 256;

std::mutex mutex;
std::vector<String> waiting;

} // namespace

void DeferError(const char* format, ...)
{
    char text[TextBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    std::lock_guard<std::mutex> guard(mutex);
    if (waiting.size() < MaxWaiting) {
        waiting.emplace_back(text);
    }
}

void FlushDeferredLog()
{
    std::vector<String> texts;
    {
        std::lock_guard<std::mutex> guard(mutex);
        texts.swap(waiting);
    }
    for (const String& text : texts) {
        DebugError("%s", text.c_str());
    }
}
