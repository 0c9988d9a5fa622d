// The sound blocks of the level settings files. The sample manager lists only the samples it has loaded,
// and these exist only in the archive being written, so a stand-in of the same layout lists them.
#include "tools/databuilder/SoundSettings.h"

#include "engine/Serializer.h"
#include "sound/SoundEngine.h"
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

} // namespace

void AddSoundSettings(LevelSettings& settings, const std::vector<SoundEntry>& entries)
{
    settings.AddToEveryLevel("Sample Manager", std::make_shared<SampleListing>(entries));
    // The sound engine lists its effects itself once enabled; it needs no device for that. The settings
    // only borrow it.
    SoundEngine* engine = SoundEngine::Instance();
    engine->SetEnabled(true);
    for (const SoundEntry& entry : entries) {
        SoundFxInfo* info = new SoundFxInfo;
        info->sampleName = entry.effect;
        info->volume = entry.volume;
        info->maxDistance = entry.maxDistance;
        engine->RegisterFx(entry.effect.c_str(), info);
    }
    settings.AddToEveryLevel("Sound Engine", std::shared_ptr<Object>(engine, [](Object*) {}));
}
