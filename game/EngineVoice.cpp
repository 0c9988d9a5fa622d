/*
 * Offers a fully set-up voice to the sound engine and deletes it on refusal, because ownership
 * passes only with acceptance.
 */
#include "game/EngineVoice.h"

#include "sound/SoundEngine.h"
#include "sound/Voice3D.h"

Voice3D* AddEngineVoice(const char* effect, const Vector3& position)
{
    SoundEngine* sound = SoundEngine::Instance();
    Voice3D* voice = new Voice3D;
    voice->SetName(effect);
    voice->SetEffect(sound->FindFx(effect));
    voice->SetPosition(position);
    if (sound->AddVoice(voice))
        return voice;
    delete voice;
    return nullptr;
}
