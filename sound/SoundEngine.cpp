/*
 * Plays named effects through a list of voices, which borrow sample instances from SampleManager
 * while they sound. Play3D finds the effect's description and adds an auto-delete voice without
 * starting any sound; the next Update fetches an instance, starts it, and later drops the voice
 * once the sound has ended. Voices and effect descriptions are owned here, samples are not. While
 * the enabled flag is off, adding, playing, loading and updating do nothing.
 */
#include "sound/SoundEngine.h"

#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "engine/Serializer.h"
#include "engine/Vector3.h"
#include "engine/WW2Parameters.h"
#include "sound/Sample.h"
#include "sound/SampleManager.h"
#include "sound/SoundFxInfo.h"
#include "sound/Voice3D.h"

namespace
{

constexpr const char* MusicName = "music";
constexpr const char* NoSample = "NOT SET";

} // namespace

SoundEngine::SoundEngine()
{
    Debug::Instance(); // built first so that it outlives the engine
}

SoundEngine::~SoundEngine()
{
    Clear();
}

void SoundEngine::RegisterFx(const char* name, SoundFxInfo* info)
{
    // A replaced description is not deleted: voices may still point to it.
    effects[name] = info ? info : new SoundFxInfo;
}

SoundFxInfo* SoundEngine::FindFx(const char* name) const
{
    const auto found = effects.find(name);
    return found == effects.end() ? nullptr : found->second;
}

bool SoundEngine::AddVoice(Voice* voice)
{
    return Add(voice, false);
}

bool SoundEngine::AddAutoDeleteVoice(Voice* voice)
{
    return Add(voice, true);
}

// Ownership passes only on success: after false the caller still holds the voice.
bool SoundEngine::Add(Voice* voice, bool autoDelete)
{
    if (!enabled) {
        return false;
    }
    // An auto-delete voice of this name keeps the flag as it was.
    if (!autoDelete && voice->GetName() == MusicName) {
        voice->usesEffectsVolume = false;
    }
    voices.push_back(Entry{std::unique_ptr<Voice>(voice), autoDelete});
    return true;
}

bool SoundEngine::RemoveVoice(Voice* voice)
{
    for (auto entry = voices.begin(); entry != voices.end(); ++entry) {
        if (entry->voice.get() == voice) {
            voices.erase(entry);
            return true;
        }
    }
    return false;
}

void SoundEngine::RemoveAllVoices()
{
    while (!voices.empty()) {
        voices.pop_back();
    }
}

int SoundEngine::GetVoiceCount(const char* name) const
{
    int count = 0;
    for (const Entry& entry : voices)
        count += entry.voice->GetName() == name ? 1 : 0;
    return count;
}

Voice3D* SoundEngine::Play3D(const char* effect, const Vector3* position)
{
    if (!enabled) {
        return nullptr;
    }
    // The lookup enters an unknown name with a null description, which Serialize later reports in
    // a message box; RegisterFx can still fill it in.
    SoundFxInfo*& info = effects[effect];
    if (!info) {
        DebugWarning("SoundFxInfo <%s> not found\n", effect);
        return nullptr;
    }
    if (info->sampleName == NoSample) {
        return nullptr;
    }
    auto* voice = new Voice3D;
    voice->SetName(effect);
    voice->SetEffect(info);
    voice->SetPosition(*position);
    voice->Update(0.0f);
    AddAutoDeleteVoice(voice);
    return voice;
}

bool SoundEngine::LoadSample(const char* name, const char* fileName, int flags)
{
    return enabled && SampleManager::Instance()->Load(name, fileName, flags);
}

void SoundEngine::SetCurrentIndex(int index)
{
    // With 3 volumes, index 5 grows the list to 6: slots 3 and 4 get 0, slot 5 gets 1. An index
    // already in the list leaves its volume alone.
    if (index >= int(groupVolumes.size())) {
        groupVolumes.resize(size_t(index) + 1, 0.0f);
        groupVolumes[size_t(index)] = 1.0f;
    }
    currentIndex = index;
}

void SoundEngine::Update(float dt)
{
    if (!enabled) {
        return;
    }
    FlushDeferredLog();
    SampleManager::Instance()->AttachDecoded();
    for (auto entry = voices.begin(); entry != voices.end();) {
        // Taken first because UpdateVoice may erase this entry; erasing from a list leaves the
        // other iterators valid.
        const auto next = std::next(entry);
        UpdateVoice(entry, dt);
        entry = next;
    }
}

void SoundEngine::UpdateVoice(std::list<Entry>::iterator entry, float dt)
{
    Voice* voice = entry->voice.get();
    if (!voice->effect) {
        return; // not valid input: a voice is added with its description
    }
    voice->Update(dt);
    if (voice->wantsToPlay && !voice->instance) {
        voice->instance = SampleManager::Instance()->GetFreeInstance(voice->effect->sampleName.c_str());
        if (voice->instance && !voice->instance->IsPlaying()) {
            // A looped voice keeps wantsToPlay, and clearing it from outside is what stops the
            // loop below. A one-shot clears it here, or it would start again once its instance
            // ends.
            if (voice->loop) {
                voice->instance->PlayLooped();
            } else {
                voice->instance->Play();
                voice->wantsToPlay = false;
            }
            // The voice's update has just folded the options' volume into its own.
            voice->instance->SetVolume(voice->volume);
        }
    }
    if (!voice->wantsToPlay && voice->loop && voice->instance && voice->instance->IsPlaying()) {
        voice->instance->Stop();
        voice->instance = nullptr;
    }
    if (voice->instance && !voice->instance->IsPlaying()) {
        voice->instance = nullptr;
        if (entry->autoDelete) {
            // Destroys the voice and its list entry, so neither may be touched after this.
            RemoveVoice(voice);
        }
    } else if (!voice->instance && !voice->loop && entry->autoDelete) {
        // A one-shot that got no instance, as when its sample name was never loaded, is dropped in
        // the same update instead of asking again.
        RemoveVoice(voice);
    }
}

float SoundEngine::GetEffectsVolume() const
{
    return WW2Parameters::Instance()->sfxVolume;
}

float SoundEngine::GetMusicVolume() const
{
    return WW2Parameters::Instance()->musicVolume;
}

void SoundEngine::ForgetInstances()
{
    // At the next update a looped voice that still wants to play fetches a new instance, while an
    // auto-delete one-shot already started is removed.
    for (Entry& entry : voices) {
        entry.voice->instance = nullptr;
    }
}

void SoundEngine::Clear()
{
    // Voices go first, as they point to the descriptions deleted next.
    RemoveAllVoices();
    for (auto& [name, info] : effects) {
        delete info;
    }
    effects.clear();
}

bool SoundEngine::Exit()
{
    Clear();
    return true;
}

void SoundEngine::Serialize(Serializer* serializer, const char* name)
{
    if (!enabled) {
        return;
    }
    serializer->BeginSection("Sound Engine", name);
    for (auto& [effectName, info] : effects) {
        if (info) {
            serializer->Hint("popup", "");
            serializer->Value(effectName.c_str(), static_cast<Object*>(info));
        } else {
            DebugMessageBox("Sound Engine Error\nNull Pointer in\n<%s>", effectName.c_str());
        }
    }
    bool outputList = false;
    serializer->Value("Output List", &outputList);
    serializer->EndSection();
}
