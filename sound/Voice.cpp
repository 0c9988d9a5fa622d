/*
 * Keeps what a voice is asked for (play, loop, volume, frequency) in its own fields and passes
 * volume, frequency and stop on to the sample instance while it has one. Play and PlayLooped start
 * no instance themselves; they only raise wantsToPlay.
 */
#include "sound/Voice.h"

#include "sound/Sample.h"
#include "sound/SoundEngine.h"
#include "sound/SoundFxInfo.h"

void Voice::Update(float)
{
    const float target = EffectVolume() * OptionsVolume();
    if (volume != target) {
        SetVolume(target);
    }
}

void Voice::Play()
{
    loop = false;
    wantsToPlay = true;
    // The options' volume comes in with Update: 0.5 for the effect and 0.5 in the options then
    // give 0.25.
    SetVolume(EffectVolume());
}

void Voice::PlayLooped()
{
    loop = true;
    wantsToPlay = true;
    SetVolume(EffectVolume());
}

void Voice::Stop()
{
    wantsToPlay = false;
    if (instance) {
        instance->Stop();
    }
}

void Voice::SetVolume(float newVolume)
{
    volume = newVolume;
    if (instance) {
        instance->SetVolume(newVolume);
    }
}

void Voice::SetFrequency(int hz)
{
    frequency = float(hz);
    if (instance) {
        instance->SetFrequency(hz);
    }
}

float Voice::OptionsVolume() const
{
    const SoundEngine* engine = SoundEngine::Instance();
    return usesEffectsVolume ? engine->GetEffectsVolume() : engine->GetMusicVolume();
}

// A voice without a description is not played; 1.0 keeps its own calls harmless.
float Voice::EffectVolume() const
{
    return effect ? effect->volume : 1.0f;
}
