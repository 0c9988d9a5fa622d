/*
 * Holds PCM sound in memory and adds it, resampled and scaled by volume, to a stereo float mix.
 * Duplicates share the sample bytes but keep their own cursor, volume and frequency. Playing
 * registers the buffer with the mixer and stopping removes it, while mixing advances the cursor
 * and reports when the sound has ended. The mixer's recursive mutex guards the changing state, and
 * a successful lock of the bytes keeps it held until the matching unlock, which has to come from
 * the same thread.
 */
#include "platform/audio/AudioBuffer.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The PCM bytes that a buffer and its duplicates share, with the one lock that may be out on them.
struct AudioBuffer::Memory {
    std::vector<uint8_t> bytes;
    const AudioBuffer* locker = nullptr;
    Regions locked;
};

namespace
{

constexpr int MinRate = 100;
constexpr int MaxRate = 100000;
// Enough for one whole 16-bit stereo frame, so an accepted buffer is never without a frame to
// play.
constexpr int MinBytes = 4;
constexpr int MaxBytes = 0x0FFFFFFF;
constexpr unsigned KnownFlags = AudioBuffer::VolumeControl | AudioBuffer::FrequencyControl;
// One over 2 to the 32nd: turns the low half of the cursor into a fraction of a frame, 0x80000000
// into 0.5.
constexpr float FractionScale = 1.0f / 4294967296.0f;

bool IsValidFormat(const AudioFormat& format)
{
    return (format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16) &&
           format.rate >= MinRate && format.rate <= MaxRate;
}

float GainOf(int volume)
{
    // Volume is in hundredths of a decibel and the gain applies to amplitude: -2000 is -20 dB,
    // which gives 0.1. The silent end is cut to exactly 0.
    return volume <= AudioBuffer::VolumeSilent ? 0.0f : std::pow(10.0f, float(volume) / 2000.0f);
}

} // namespace

std::unique_ptr<AudioBuffer> AudioBuffer::Create(std::shared_ptr<AudioMixer> mixer, const AudioFormat& format,
                                                 int bytes, unsigned flags, AudioResult& result)
{
    if (!IsValidFormat(format) || bytes < MinBytes || bytes > MaxBytes) {
        result = AudioResult::BadFormat;
        return nullptr;
    }
    if (flags & ~KnownFlags) {
        result = AudioResult::BadArgument;
        return nullptr;
    }
    auto memory = std::make_shared<Memory>();
    // Filled with silence, which is 128 for unsigned 8-bit samples and 0 for signed 16-bit ones.
    memory->bytes.assign(size_t(bytes), format.bits == 8 ? 128 : 0);
    result = AudioResult::Ok;
    return std::unique_ptr<AudioBuffer>(new AudioBuffer(std::move(mixer), std::move(memory), format, flags));
}

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<Memory> memory, const AudioFormat& format,
                         unsigned flags)
    : mixer(std::move(mixer)), memory(std::move(memory)), format(format), flags(flags),
      frames(int(this->memory->bytes.size()) / format.BlockAlign()), frequency(format.rate)
{
}

AudioBuffer::~AudioBuffer()
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    if (memory->locker == this) {
        memory->locker = nullptr;
        // Gives back the hold that Lock left; the guard's own hold still covers StopLocked.
        mixer->mutex.unlock();
    }
    StopLocked();
}

std::unique_ptr<AudioBuffer> AudioBuffer::Duplicate() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    std::unique_ptr<AudioBuffer> copy(new AudioBuffer(mixer, memory, format, flags));
    // The cursor and the play state are not copied.
    copy->volume = volume;
    copy->gain = gain;
    copy->frequency = frequency;
    return copy;
}

AudioResult AudioBuffer::Play(bool loop)
{
    // The cursor is left alone, so playing resumes where Stop left it, or at the start after a
    // sound that ran out.
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    playing = true;
    looping = loop;
    mixer->Add(this);
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Stop()
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    StopLocked();
    return AudioResult::Ok;
}

// The caller must hold the mixer's mutex.
void AudioBuffer::StopLocked()
{
    playing = false;
    looping = false;
    mixer->Remove(this);
}

bool AudioBuffer::IsPlaying() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    return playing;
}

bool AudioBuffer::IsLooping() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    return playing && looping;
}

int AudioBuffer::GetSize() const
{
    // Needs no mutex, because the byte count does not change after Create.
    return int(memory->bytes.size());
}

unsigned AudioBuffer::GetFlags() const
{
    return flags;
}

AudioFormat AudioBuffer::GetFormat() const
{
    return format;
}

int AudioBuffer::GetPlayCursor() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    // The cursor is 32.32 fixed point in frames: the high half is the frame, the low half the part
    // of the way to the next.
    return int(position >> 32) * format.BlockAlign();
}

AudioResult AudioBuffer::SetPlayCursor(int offset)
{
    if (offset < 0 || offset / format.BlockAlign() >= frames) {
        return AudioResult::BadArgument;
    }
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    // Rounds down to a frame start and clears the fraction: with 4-byte frames, offset 10 becomes
    // frame 2, read back as 8.
    position = uint64_t(offset / format.BlockAlign()) << 32;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::SetVolume(int hundredthsOfDecibel)
{
    if (!(flags & VolumeControl)) {
        return AudioResult::ControlNotEnabled;
    }
    if (hundredthsOfDecibel > VolumeFull || hundredthsOfDecibel < VolumeSilent) {
        return AudioResult::BadArgument;
    }
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    volume = hundredthsOfDecibel;
    gain = GainOf(volume);
    return AudioResult::Ok;
}

int AudioBuffer::GetVolume() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    return volume;
}

AudioResult AudioBuffer::SetFrequency(int hz)
{
    if (!(flags & FrequencyControl)) {
        return AudioResult::ControlNotEnabled;
    }
    if (hz != 0 && (hz < MinFrequency || hz > MaxFrequency)) {
        return AudioResult::BadArgument;
    }
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    // Zero restores the rate of the format.
    frequency = hz == 0 ? format.rate : hz;
    return AudioResult::Ok;
}

int AudioBuffer::GetFrequency() const
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    return frequency;
}

AudioResult AudioBuffer::Lock(int offset, int bytes, Regions& regions)
{
    const int size = GetSize();
    if (offset < 0 || offset >= size || bytes <= 0 || bytes > size) {
        return AudioResult::BadArgument;
    }
    mixer->mutex.lock();
    // The mutex is recursive, so only the thread that already holds the lock gets here; other
    // threads wait in the line above.
    if (memory->locker) {
        mixer->mutex.unlock();
        return AudioResult::AlreadyLocked;
    }
    uint8_t* data = memory->bytes.data();
    // A range past the end wraps to the start: in 100 bytes, 50 from offset 80 give 20 bytes at 80
    // and 30 at 0. Without a wrap the second region is null with 0 bytes.
    const int firstBytes = std::min(bytes, size - offset);
    regions = Regions{data + offset, firstBytes, bytes > firstBytes ? data : nullptr, bytes - firstBytes};
    memory->locker = this;
    memory->locked = regions;
    return AudioResult::Ok; // the mutex stays held until Unlock
}

AudioResult AudioBuffer::Unlock(const Regions& regions)
{
    std::lock_guard<std::recursive_mutex> guard(mixer->mutex);
    const Regions& locked = memory->locked;
    if (memory->locker != this) {
        return AudioResult::NotLocked;
    }
    // The regions must be those Lock gave out; a mismatch leaves the lock and its mutex hold in
    // place.
    if (regions.first != locked.first || regions.firstBytes != locked.firstBytes || regions.second != locked.second ||
        regions.secondBytes != locked.secondBytes) {
        return AudioResult::BadArgument;
    }
    memory->locker = nullptr;
    mixer->mutex.unlock(); // the hold taken by Lock
    return AudioResult::Ok;
}

// Adds count stereo frames to the interleaved mix. It takes no lock itself, so the caller must
// hold the mixer's mutex. False means the sound ended, and the rest of the mix is left as it was.
bool AudioBuffer::MixInto(float* mix, int count)
{
    // Frames to advance per output frame, in 32.32: a frequency of half the output rate gives
    // 0x80000000, so each source frame spans two output frames.
    const uint64_t step = (uint64_t(frequency) << 32) / AudioMixer::OutputRate;
    const uint64_t end = uint64_t(frames) << 32;
    for (int i = 0; i < count; ++i) {
        const int frame = int(position >> 32);
        // The last frame blends into the first when looping, and otherwise into itself, so nothing
        // is read past the end.
        const int next = frame + 1 < frames ? frame + 1 : (looping ? 0 : frame);
        const float fraction = float(position & 0xFFFFFFFFu) * FractionScale;
        float left, right, nextLeft, nextRight;
        ReadFrame(frame, left, right);
        ReadFrame(next, nextLeft, nextRight);
        mix[2 * i] += (left + (nextLeft - left) * fraction) * gain;
        mix[2 * i + 1] += (right + (nextRight - right) * fraction) * gain;
        position += step;
        if (position >= end) {
            if (!looping) {
                playing = false;
                position = 0;
                return false;
            }
            // The remainder keeps the overshoot and its fraction, so a loop does not drift.
            position %= end;
        }
    }
    return true;
}

void AudioBuffer::ReadFrame(int frame, float& left, float& right) const
{
    const uint8_t* sample = memory->bytes.data() + size_t(frame) * format.BlockAlign();
    if (format.bits == 8) {
        // Centred on 128 and scaled to the 16-bit range: 0 gives -32768 and 255 gives 32512. Mono
        // goes to both sides.
        left = float((int(sample[0]) - 128) * 256);
        right = format.channels == 2 ? float((int(sample[1]) - 128) * 256) : left;
        return;
    }
    // Built from little-endian bytes, then reinterpreted as signed: 0x00, 0x80 gives -32768.
    left = float(int16_t(uint16_t(sample[0] | (sample[1] << 8))));
    right = format.channels == 2 ? float(int16_t(uint16_t(sample[2] | (sample[3] << 8)))) : left;
}
