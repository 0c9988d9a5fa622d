#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"

#include <cstdint>
#include <map>
#include <vector>

// Time spent in named sections of code, accumulated by PerformanceTimer.
class Profiler : public Singleton<Profiler>
{
public:
    // The index of the name; a new name gets the next index and starts at 0 seconds.
    int GetSectionId(const char* name);
    void AddTime(int index, float seconds);
    // Both forget every section.
    bool Init();
    void Exit();

    int GetSectionCount() const { return int(sectionNames.size()); }
    const String& GetSectionName(int index) const { return sectionNames[index]; }
    float GetTime(int index) const { return times[index]; }

private:
    std::map<String, int> sectionIds;
    std::vector<String> sectionNames;
    std::vector<float> times;
};

// Measures from its construction to Stop() and adds the time to its section.
class PerformanceTimer
{
public:
    explicit PerformanceTimer(const char* name);
    void Stop();
    // Stops, then measures the next section from now.
    void Next(const char* name);

private:
    int section;
    int64_t start = 0;
};
