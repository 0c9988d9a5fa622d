#include "engine/Profiler.h"

#include <chrono>

namespace
{

// A monotonic counter in ticks of 1 / CounterFrequency() seconds.
int64_t ReadCounter()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

int64_t CounterFrequency()
{
    using Period = std::chrono::steady_clock::period;
    return Period::den / Period::num;
}

} // namespace

int Profiler::GetSectionId(const char* name)
{
    auto [entry, inserted] = sectionIds.try_emplace(name, sectionCount);
    if (inserted) {
        ++sectionCount;
        sectionNames.push_back(name);
        times.push_back(0.0f);
    }
    return entry->second;
}

void Profiler::AddTime(int index, float seconds)
{
    times[index] += seconds;
}

bool Profiler::Init()
{
    Exit();
    return true;
}

void Profiler::Exit()
{
    sectionCount = 0;
    sectionIds.clear();
    sectionNames.clear();
    times.clear();
}

PerformanceTimer::PerformanceTimer(const char* name)
    : section(Profiler::Instance()->GetSectionId(name)), frequency(CounterFrequency())
{
    start = ReadCounter();
}

void PerformanceTimer::Stop()
{
    elapsed = ReadCounter() - start;
    Profiler::Instance()->AddTime(section, static_cast<float>(elapsed) / static_cast<float>(frequency));
}
