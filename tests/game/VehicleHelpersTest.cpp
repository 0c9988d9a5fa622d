#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "game/EngineVoice.h"
#include "game/GroundTilt.h"
#include "sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The tilt stands the vehicle's up on the normal; a normal that gives no heading leaves the tilt alone.
TEST(GroundTilt, StandsTheUpAxisOnTheNormal)
{
    struct Case {
        Vector3 normal;
        bool tilts;
    };
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, true},  {{0.0f, 2.0f, 0.0f}, true},  {{0.3f, 0.9f, 0.1f}, true},
        {{0.0f, 0.8f, -0.6f}, true}, {{1.0f, 0.0f, 0.0f}, false}, {{-3.0f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        Quaternion tilt(0.5f, 0.5f, 0.5f, 0.5f);
        ASSERT_EQ(GroundTilt(c.normal, tilt), c.tilts) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        if (!c.tilts) {
            EXPECT_EQ(tilt.GetW(), 0.5f) << "untouched";
            continue;
        }
        Vector3 up = c.normal * (1.0f / c.normal.Length());
        Vector3 turned = tilt.Rotate(VECTOR3_Y);
        EXPECT_NEAR(turned.Dot(up), 1.0f, 1e-4f);
        EXPECT_FALSE(std::isnan(tilt.GetW()));
    }
}

// Without sound the engine refuses every voice: the helper deletes what it made and answers null.
TEST(EngineVoice, ARefusedVoiceIsDeleted)
{
    SoundEngine* sound = SoundEngine::Instance();
    bool enabled = sound->IsEnabled();
    sound->SetEnabled(false);
    int voices = sound->GetVoiceCount();
    EXPECT_EQ(AddEngineVoice("motor tank", VECTOR3_ZERO), nullptr);
    EXPECT_EQ(sound->GetVoiceCount(), voices);
    sound->SetEnabled(enabled);
}

} // namespace
