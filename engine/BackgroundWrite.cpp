/*
 * Runs one write job at a time on its own thread. Start joins the previous job, records the thread
 * and paths, then launches; the waits all end in Wait, which joins before touching shared state.
 */
#include "engine/BackgroundWrite.h"

#include "engine/DeferredLog.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace
{

// One spelling for every name of the file: the game's and a host path, relative or absolute.
std::string AbsolutePath(const char* name)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(HostPath(name), error);
    // Normalizing makes "save/../a.sav" and "a.sav" compare equal.
    return path.lexically_normal().string();
}

} // namespace

// Nothing is lost when the program ends right after a write started.
BackgroundWrite::~BackgroundWrite()
{
    Wait();
}

void BackgroundWrite::Start(const char* name, std::function<void()> write)
{
    Start(std::vector<std::string>{name}, std::move(write));
}

void BackgroundWrite::Start(const std::vector<std::string>& names, std::function<void()> write)
{
    // Must come first: the old thread still uses job, and assigning over a joinable std::thread
    // terminates the program.
    Wait();
    starter = std::this_thread::get_id();
    paths.clear();
    for (const std::string& name : names)
        paths.push_back(AbsolutePath(name.c_str()));
    ended = false;
    job = std::move(write);
    try {
        thread = std::thread([this] {
            job();
            ended = true;
        });
    } catch (const std::system_error&) {
        // No thread is joinable here, so Wait would return early; the log is flushed directly.
        job();
        FlushDeferredLog();
    }
}

void BackgroundWrite::WaitFor(const char* name)
{
    // The job itself must return here, since a thread cannot join itself.
    if (!thread.joinable() || std::this_thread::get_id() != starter)
        return;
    if (ended || std::find(paths.begin(), paths.end(), AbsolutePath(name)) != paths.end())
        Wait();
}

bool BackgroundWrite::IsWriting()
{
    if (thread.joinable() && ended)
        Wait();
    return thread.joinable();
}

void BackgroundWrite::Wait()
{
    if (!thread.joinable())
        return;
    thread.join();
    // Cleared only after the join, because the thread runs this very object.
    job = nullptr;
    FlushDeferredLog();
}
