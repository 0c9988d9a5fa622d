// The sound blocks of the level settings files, listed the way the sample manager and the sound
// engine list themselves: those two list nothing without a sound device, so the builder lists stand-ins
// of the same layout.
#include "tools/databuilder/SoundSettings.h"

#include "engine/Serializer.h"
#include "sound/SoundFxInfo.h"
#include "tools/databuilder/LevelSettings.h"

#include <map>

namespace
{

class SampleListing : public Object
{
public:
    explicit SampleListing(const std::vector<SoundEntry>& entries)
    {
        for (const SoundEntry& entry : entries)
            samples[entry.effect] = entry;
    }

    const char* GetClassName() const override { return "SampleManager"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Sample Manager", name);
        serializer->Hint("hide", "");
        int count = int(samples.size());
        serializer->Value("Count", &count);
        int i = 0;
        for (const auto& [sampleName, entry] : samples) {
            String nameValue = sampleName;
            String fileName = entry.fileName;
            int flags = entry.flags;
            serializer->Value(FormatString("sample %d", i).c_str(), &nameValue);
            serializer->Hint("filename [SoundFiles|*.wav;*.ogg|All|*.*]", "");
            serializer->Value(FormatString("sample filename %d", i).c_str(), &fileName);
            serializer->Value(FormatString("sample flags %d", i).c_str(), &flags);
            ++i;
        }
        String none;
        serializer->Value("Create", &none);
        serializer->Value("Delete", &none);
        serializer->EndSection();
    }

private:
    std::map<String, SoundEntry> samples; // in name order, as the manager lists them
};

class EffectListing : public SoundFxInfo
{
public:
    const char* GetClassName() const override { return "SoundFxInfo"; }
};

class EffectTableListing : public Object
{
public:
    explicit EffectTableListing(const std::vector<SoundEntry>& entries)
    {
        for (const SoundEntry& entry : entries) {
            EffectListing& info = effects[entry.effect];
            info.sampleName = entry.effect;
            info.volume = entry.volume;
            info.maxDistance = entry.maxDistance;
        }
    }

    const char* GetClassName() const override { return "SoundEngine"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Sound Engine", name);
        for (auto& [effect, info] : effects) {
            serializer->Hint("popup", "");
            serializer->Value(effect.c_str(), static_cast<Object*>(&info));
        }
        bool outputList = false;
        serializer->Value("Output List", &outputList);
        serializer->EndSection();
    }

private:
    std::map<String, EffectListing> effects;
};

} // namespace

void AddSoundSettings(LevelSettings& settings, const std::vector<SoundEntry>& entries)
{
    settings.AddToEveryLevel("Sample Manager", std::make_shared<SampleListing>(entries));
    settings.AddToEveryLevel("Sound Engine", std::make_shared<EffectTableListing>(entries));
}
