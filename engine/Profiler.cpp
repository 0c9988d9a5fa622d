/*
 * Timers turn a section name into an index and add elapsed seconds under it; names and times are
 * parallel vectors.
 */
#include "engine/Profiler.h"

#include "platform/os/PerformanceCounter.h"

int Profiler::GetSectionId(const char* name)
{
    // The count is the next free index because both vectors grow together.
    auto [entry, inserted] = sectionIds.try_emplace(name, GetSectionCount());
    if (inserted) {
        sectionNames.push_back(name);
        times.push_back(0.0f);
    }
    return entry->second;
}

void Profiler::AddTime(int index, float seconds)
{
    // The index is not checked: it must come from GetSectionId since the last Init or Exit.
    times[index] += seconds;
}

bool Profiler::Init()
{
    Exit();
    return true;
}

void Profiler::Exit()
{
    sectionIds.clear();
    sectionNames.clear();
    times.clear();
}

PerformanceTimer::PerformanceTimer(const char* name) : section(Profiler::Instance()->GetSectionId(name))
{
    QueryPerformanceCounter(start);
}

void PerformanceTimer::Stop()
{
    int64_t now = 0;
    int64_t frequency = 0;
    // Without a counter the section gains nothing rather than an infinite time.
    if (!QueryPerformanceCounter(now) || !QueryPerformanceFrequency(frequency))
        return;
    // The start stays unchanged, so a second Stop would add the first span again.
    Profiler::Instance()->AddTime(section, static_cast<float>(now - start) / static_cast<float>(frequency));
}

void PerformanceTimer::Next(const char* name)
{
    Stop();
    section = Profiler::Instance()->GetSectionId(name);
    QueryPerformanceCounter(start);
}
