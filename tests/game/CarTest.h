#pragma once

#include "engine/InputMapper.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "engine/Vector3.h"
#include "game/PlayerControl.h"
#include "physics/RigidBody.h"
#include "tests/game/DemoGameTest.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Object;

// An object's settings as the settings text of the play state, and back.
std::string WriteSettings(Object& object, const char* name);
void ReadSettings(Object& object, const char* name, const std::string& text);
// The value text after the key on its line.
void ReplaceValue(std::string& text, const char* key, const char* value);

// A control's savegame state as a listing of its own.
class StateListing : public Object
{
public:
    explicit StateListing(PlayerControl* control) : control(control) {}
    const char* GetClassName() const override { return "StateListing"; }
    void Serialize(Serializer* serializer, const char* name) override { control->SerializeState(serializer, name); }

private:
    PlayerControl* control;
};

// Named input values a test holds, ahead of every other mapper.
class HeldInput : public InputMapper
{
public:
    const char* GetClassName() const override { return "HeldInput"; }
    bool StartMapping(const char* /*device*/) override { return true; }
    bool StopMapping(const char* /*device*/) override { return true; }
    float GetValue(const char* name) override;

    std::map<String, float> values;
};

// The demo game directory with the physics running over flat ground, level 6's folder current and the primary
// camera current: where the car and its control are built.
class CarTest : public DemoGameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A box of the full edge lengths in the world, kept for the test; mass 0 makes it fixed.
    RigidBody* AddBox(const Vector3& centre, const Vector3& size, float mass);
    static void StepPhysics(float seconds);

    HeldInput input;
    std::vector<std::unique_ptr<RigidBody>> bodies;
};
