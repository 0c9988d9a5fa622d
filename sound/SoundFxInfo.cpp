/*
 * Hands the three settings to the serializer as one section; the labels are separate strings from
 * the field names.
 */
#include "sound/SoundFxInfo.h"

#include "engine/Serializer.h"

void SoundFxInfo::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("SoundFx Info", name);
    serializer->Value("Sample name", &sampleName);
    serializer->Value("volume", &volume);
    serializer->Value("Max. Distance", &maxDistance);
    serializer->EndSection();
}
