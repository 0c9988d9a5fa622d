#pragma once

#include "engine/Object.h"
#include "engine/Singleton.h"
#include "engine/String.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

class SoundFxInfo;
class Vector3;
class Voice;
class Voice3D;

// What the game talks to: named effects, and the voices that play them. Update hands free sample
// instances to voices that want to play, stops looped voices that no longer do and removes finished
// auto-delete voices.
class SoundEngine : public Singleton<SoundEngine>, public Object
{
public:
    // Where the listener is; false when there is none (then positional voices count as beside it).
    using ListenerFunction = bool (*)(Vector3& position);

    SoundEngine();
    ~SoundEngine() override;

    bool Init() { return true; }
    // Set once at start-up from SampleManager::Init: without sound every load and play does nothing.
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }

    // Stores info (owned) under name, or a default description when info is null.
    void RegisterFx(const char* name, SoundFxInfo* info);
    // The description registered under name, or null; never enters the name.
    SoundFxInfo* FindFx(const char* name) const;

    bool AddVoice(Voice* voice); // takes ownership; false (voice untouched) while disabled
    bool AddAutoDeleteVoice(Voice* voice);
    bool RemoveVoice(Voice* voice); // deletes it
    void RemoveAllVoices();
    int GetVoiceCount() const { return int(voices.size()); }
    // The voices of that name.
    int GetVoiceCount(const char* name) const;

    // A one-shot positional voice (owned by the engine), or null when the effect has no sound.
    Voice3D* Play3D(const char* effect, const Vector3* position);
    bool LoadSample(const char* name, const char* fileName, int flags);
    void SetCurrentIndex(int index);
    int GetCurrentIndex() const { return currentIndex; }
    const std::vector<float>& GetGroupVolumes() const { return groupVolumes; }

    void Update(float dt);
    void ForgetInstances(); // after the sample list was reloaded
    void Clear();
    bool Exit();

    const char* GetClassName() const override { return "SoundEngine"; }
    void Serialize(Serializer* serializer, const char* name) override;

    // The options' volumes, 0 to 1, read every frame. (The fields, not the checked getters, which would
    // warn on every call about a hand-edited value; a volume above 1 is refused by the sample anyway.)
    float GetEffectsVolume() const;
    float GetMusicVolume() const;

    void SetListener(ListenerFunction function) { listener = function; }
    bool GetListenerPosition(Vector3& position) const { return listener && listener(position); }

private:
    struct Entry {
        std::unique_ptr<Voice> voice;
        bool autoDelete = false;
    };

    bool Add(Voice* voice, bool autoDelete);
    void UpdateVoice(std::list<Entry>::iterator entry, float dt);

    std::list<Entry> voices;
    std::vector<float> groupVolumes;
    int currentIndex = 0;
    std::map<String, SoundFxInfo*> effects; // owned; null for a name looked up but never registered
    bool enabled = false;
    ListenerFunction listener = nullptr;
};
