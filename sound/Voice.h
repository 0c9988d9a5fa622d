#pragma once

#include "engine/Object.h"
#include "engine/String.h"

class Sample;
class SoundFxInfo;

// A request to play one effect, once or looped. The sound engine gives it a free sample instance when it
// wants to play; the instance stays the manager's.
class Voice : public Object
{
public:
    ~Voice() override = default; // does not stop the instance

    virtual void Update(float dt); // follows the effect volume times the options' volume
    virtual void Play();
    virtual void PlayLooped();
    virtual void Stop();
    virtual void SetLoop(bool looping) { loop = looping; }
    virtual int GetTag() { return tag; }
    virtual void SetVolume(float newVolume);
    virtual void SetFrequency(int hz);

    void SetName(const char* newName) { name = newName; }
    const String& GetName() const { return name; }
    // Set by the creator before the voice is added; not owned.
    void SetEffect(SoundFxInfo* info) { effect = info; }
    SoundFxInfo* GetEffect() const { return effect; }
    Sample* GetInstance() const { return instance; }
    float GetVolume() const { return volume; }
    float GetFrequency() const { return frequency; }
    bool WantsToPlay() const { return wantsToPlay; }
    bool IsLooping() const { return loop; }
    bool UsesEffectsVolume() const { return usesEffectsVolume; }

protected:
    float EffectVolume() const;
    // The options' effects volume, or the music volume for the voice named "music".
    float OptionsVolume() const;

    friend class SoundEngine;

    bool wantsToPlay = false;
    bool loop = false;
    int tag = 0;
    float volume = 1.0f;
    float frequency = 1.0f;
    String name;
    SoundFxInfo* effect = nullptr;
    bool usesEffectsVolume = true;
    Sample* instance = nullptr;
};
