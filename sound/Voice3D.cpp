#include "sound/Voice3D.h"

#include "sound/SoundEngine.h"
#include "sound/SoundFxInfo.h"

void Voice3D::Update(float)
{
    Vector3 listener;
    // Without a listener (no player control, as in the menu) the voice counts as where the listener is.
    const float distance =
        SoundEngine::Instance()->GetListenerPosition(listener) ? (position - listener).Length() : 0.0f;
    const float maxDistance = effect ? effect->maxDistance : 0.0f;
    wantsToPlay = distance < maxDistance || maxDistance == 0.0f;
    // The options' volume is part of every update, so that a change on the volume page is heard at once.
    const float nearness = maxDistance > 0.0f ? 1.0f - distance / maxDistance : 1.0f;
    SetVolume(nearness * EffectVolume() * OptionsVolume());
}
