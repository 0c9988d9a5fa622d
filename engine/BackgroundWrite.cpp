#include "engine/BackgroundWrite.h"

#include "engine/DeferredLog.h"

#include <system_error>
#include <utility>

// Nothing is lost when the program ends right after a write started.
BackgroundWrite::~BackgroundWrite()
{
    Wait();
}

void BackgroundWrite::Start(std::function<void()> write)
{
    Wait();
    try {
        thread = std::thread(write);
    } catch (const std::system_error&) {
        write();
        FlushDeferredLog();
    }
}

void BackgroundWrite::Wait()
{
    if (!thread.joinable())
        return;
    thread.join();
    FlushDeferredLog();
}
