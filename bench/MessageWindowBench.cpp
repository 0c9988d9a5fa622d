// One overlay frame of the messages window holding 100,000 lines against one holding 100: the list draws
// only the lines in view, so the long log costs about what the short one does.
#include "editor/MessageWindow.h"
#include "platform/app/Overlay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace
{

constexpr int FRAMES = 200;

double TimeFrames(int lines)
{
    CMessageWindow window;
    window.Create(nullptr);
    window.ShowWindow(true);
    for (int i = 0; i < lines; ++i)
        window.AddMessage(("SampleManager::CreateSample game\\sfx\\line_" + std::to_string(i) + ".wav\n").c_str());
    Overlay::BuildFrame(800, 619, 1.0f / 60.0f);
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < FRAMES; ++frame)
        Overlay::BuildFrame(800, 619, 1.0f / 60.0f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void MessagesWindow100000LinesOver100(benchmark::State& state)
{
    Overlay::Start(nullptr);
    double many = 0.0, few = 0.0;
    for (auto _ : state) {
        many += TimeFrames(100000);
        few += TimeFrames(100);
    }
    Overlay::Stop();
    double frames = double(state.iterations()) * FRAMES;
    state.counters["many_ms_per_frame"] = many / frames;
    state.counters["few_ms_per_frame"] = few / frames;
    state.counters["ratio"] = few > 0.0 ? many / few : 0.0;
}

} // namespace

BENCHMARK(MessagesWindow100000LinesOver100)->Unit(benchmark::kMillisecond)->Iterations(3);
