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
    if (instance) {
        SetVolume(maxDistance > 0.0f ? (1.0f - distance / maxDistance) * EffectVolume() : EffectVolume());
    }
}
