/*
 * Puts a null check for silent samples in front of an audio buffer. Play and PlayLooped meet in
 * Start, which also does nothing while the sound engine is disabled; stopping and the volume and
 * frequency settings work regardless of that.
 */
#include "sound/Sample.h"

#include "platform/audio/AudioBuffer.h"
#include "sound/SoundEngine.h"

#include <algorithm>
#include <cmath>

Sample::Sample(const String& name, const String& fileName, int flags, std::unique_ptr<AudioBuffer> buffer)
    : flags(flags), name(name), fileName(fileName), buffer(std::move(buffer))
{
}

Sample::~Sample()
{
    if (buffer && buffer->IsPlaying()) {
        buffer->Stop();
    }
}

void Sample::AttachBuffer(std::unique_ptr<AudioBuffer> decoded)
{
    // A volume or frequency set while the sample was silent was not stored, so it does not carry
    // over to this buffer.
    buffer = std::move(decoded);
}

void Sample::Play()
{
    Start(false);
}

void Sample::Stop()
{
    if (buffer) {
        buffer->Stop();
        buffer->SetPlayCursor(0);
    }
}

void Sample::PlayLooped()
{
    Start(true);
}

bool Sample::IsPlaying()
{
    return buffer && buffer->IsPlaying();
}

void Sample::SetFrequency(int hz)
{
    if (buffer) {
        buffer->SetFrequency(hz);
    }
}

void Sample::SetVolume(float volume)
{
    if (buffer) {
        buffer->SetVolume(ToHundredthsOfDecibel(volume));
    }
}

int Sample::ToHundredthsOfDecibel(float volume)
{
    // The lower bound of 1 keeps the logarithm finite: volume 0 gives log10(1) = 0 and so -10000.
    return int(2000.0 * std::log10(std::max(double(volume) * 100000.0, 1.0)) - 10000.0);
}

void Sample::Start(bool looping)
{
    if (!buffer || !SoundEngine::Instance()->IsEnabled()) {
        return;
    }
    if (IsPlaying()) {
        buffer->Stop();
    }
    buffer->SetPlayCursor(0);
    buffer->Play(looping);
}
