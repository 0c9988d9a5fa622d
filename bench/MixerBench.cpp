/*
 * Measures the software mixing of sound without an output driving it: the device is opened in
 * pulled mode, 32 looping buffers are filled and started, and the timed loop then asks for one
 * second of sound, block by block.
 */
#include "platform/audio/AudioDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr int Voices = 32;
constexpr int CallbackFrames = 1024;
constexpr int OutputRate = 44100;

// One second of output (44100 frames, pulled in callback-sized pieces) with 32 looping voices of mixed
// formats, volumes and frequencies: the mixer's cost per second of sound.
void MixerSecondOf32Voices(benchmark::State& state)
{
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Pulled);
    AudioResult result;
    auto device = AudioDevice::Open(result);
    const AudioFormat formats[] = {{1, 22050, 16}, {2, 44100, 16}, {1, 11025, 8}, {2, 22050, 16}};
    std::vector<std::unique_ptr<AudioBuffer>> buffers;
    for (int i = 0; i < Voices; ++i) {
        const AudioFormat& format = formats[i % 4];
        const int bytes = format.rate * format.BlockAlign();
        auto buffer =
            device->CreateBuffer(format, bytes, AudioBuffer::VolumeControl | AudioBuffer::FrequencyControl, result);
        AudioBuffer::Regions regions;
        buffer->Lock(0, bytes, regions);
        for (int b = 0; b < regions.firstBytes; ++b) {
            regions.first[b] = uint8_t(b * 37 + i);
        }
        buffer->Unlock(regions);
        buffer->SetVolume(-100 * i);
        // The format repeats every 4 voices and the offset every 5, so a pairing comes back only
        // after 20 voices. Voice 7 has format 3 and plays at 22050 + 1000 = 23050.
        buffer->SetFrequency(format.rate + 500 * (i % 5));
        buffer->Play(true);
        buffers.push_back(std::move(buffer));
    }
    std::vector<int16_t> out(CallbackFrames * 2);
    for (auto _ : state) {
        // 43 pulls of 1024 frames make 44032, and the 44th takes the remaining 68.
        for (int done = 0; done < OutputRate; done += CallbackFrames) {
            device->Pull(out.data(), std::min(CallbackFrames, OutputRate - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The open mode is shared by the whole process, so it is put back for whatever opens a device
    // next.
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Output);
}

BENCHMARK(MixerSecondOf32Voices)->Unit(benchmark::kMillisecond);

} // namespace
