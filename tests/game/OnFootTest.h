#pragma once

#include "engine/Debug.h"
#include "engine/InputController.h"
#include "engine/InputMapper.h"
#include "game/ProjectileManager.h"
#include "sound/SoundEngine.h"
#include "tests/LogOccurrences.h"
#include "tests/physics/PhysicsTest.h"

#include <map>
#include <string>

// Input for the tests: each action answers the value it was given, every other name 0.
class FakeInput : public InputMapper
{
public:
    bool StartMapping(const char* /*device*/) override { return true; }
    bool StopMapping(const char* /*device*/) override { return true; }
    float GetValue(const char* name) override
    {
        auto found = values.find(name);
        return found == values.end() ? 0.0f : found->second;
    }
    void Set(const std::string& name, float value = 1.0f) { values[name] = value; }
    void Release(const std::string& name) { values.erase(name); }
    void Clear() { values.clear(); }

private:
    std::map<std::string, float> values;
};

// A physics world, the fake input first among the mappers, the bullet pool, and sound switched on without
// effects: every effect played then leaves "SoundFxInfo <name> not found" in the log.
class OnFootTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        InputController::Instance()->RegisterInputMapper(&input);
        SoundEngine::Instance()->SetEnabled(true);
        ProjectileManager::Instance()->Init();
    }

    void TearDown() override
    {
        ProjectileManager::Instance()->Exit();
        SoundEngine::Instance()->Clear();
        SoundEngine::Instance()->SetEnabled(false);
        InputController::Instance()->UnregisterInputMapper(&input);
        PhysicsTest::TearDown();
    }

    // How often the effect was played since the log began.
    size_t Played(const std::string& effect) const { return Occurrences("SoundFxInfo <" + effect + "> not found"); }

    size_t Occurrences(const std::string& text) const
    {
        Debug::Instance()->FlushRepeats();
        return LogOccurrences(ReadLog(), text);
    }

    // The records in flight, lowest index first.
    std::vector<const Bullet*> BulletsInFlight() const
    {
        std::vector<const Bullet*> flying;
        for (const Bullet& bullet : ProjectileManager::Instance()->GetBullets())
            if (bullet.lifetime > 0.0f)
                flying.push_back(&bullet);
        return flying;
    }

    FakeInput input;
};

#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/PlayerControl.h"
#include "physics/Raycaster.h"

// A control that stands still as the player: the cylinder of the on-foot control at its position, and the
// messages it was sent.
class FakeControl : public PlayerControl
{
public:
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    void Reset() override {}
    void Render() override {}
    void Update(float /*dt*/) override {}
    void ApplyCamera(Frame& /*cameraFrame*/) override {}
    bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) override
    {
        return HitTestCylinder(from, to, position, 2.0f, 0.3f, out);
    }
    bool OnInput(float /*dt*/) override { return true; }
    intptr_t OnMessage(int message, const void* data) override
    {
        messages.push_back(message);
        if (message == MessageServer::Instance()->GetMessageId("bullet hit"))
            hits.push_back(*static_cast<const BulletHitInfo*>(data));
        return 0;
    }

    std::vector<int> messages;
    std::vector<BulletHitInfo> hits;
};
