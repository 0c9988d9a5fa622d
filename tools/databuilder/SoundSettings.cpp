// The sound blocks of the level settings files, listed the way the sample manager and the sound
// engine list themselves: those two list nothing without a sound device, so the builder lists stand-ins
// of the same layout.
#include "tools/databuilder/SoundSettings.h"

#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "sound/SoundFxInfo.h"
#include "tools/databuilder/GameDirectory.h"

#include <map>

namespace
{

constexpr int LEVEL_COUNT = 10;

class SampleListing : public Object
{
public:
    explicit SampleListing(const std::vector<SoundEntry>& entries)
    {
        for (const SoundEntry& entry : entries)
            samples[entry.effect] = &entry;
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
            String fileName = entry->fileName;
            int flags = entry->flags;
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
    std::map<String, const SoundEntry*> samples; // in name order, as the manager lists them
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

// One Cast member's block of a level settings file.
void WriteBlock(File* file, AsciiSerializer& serializer, const char* castName, Object& object)
{
    file->printf("# ------------------------------------------------ %s\n", castName);
    file->printf("OBJECT START\n");
    serializer.Value(castName, &object);
}

} // namespace

bool WriteSoundSettings(GameDirectory& directory, const std::vector<SoundEntry>& entries)
{
    SampleListing samples(entries);
    EffectTableListing effects(entries);
    bool ok = true;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        String name = FormatString("game\\settings\\level%02d\\settings.txt", level);
        File* file = directory.BeginLoose(name);
        if (!file)
            return false;
        AsciiSerializer serializer(file, true);
        WriteBlock(file, serializer, "Sample Manager", samples);
        WriteBlock(file, serializer, "Sound Engine", effects);
        ok = directory.EndLoose(file, name) && ok;
    }
    return ok;
}
