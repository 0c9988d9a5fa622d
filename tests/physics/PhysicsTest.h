#pragma once

#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "tests/engine/LogTest.h"

#include <memory>

// A log test with a fresh physics world, released again after the test.
class PhysicsTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        HavokEngine::Instance()->Init();
    }

    void TearDown() override
    {
        bodies.clear();
        HavokEngine::Instance()->Exit();
        LogTest::TearDown();
    }

    // Keeps the body for the test and adds it to the world.
    RigidBody* Add(RigidBody* body)
    {
        bodies.emplace_back(body);
        HavokEngine::Instance()->AddRigidBody(body);
        return body;
    }

    static void StepSeconds(float seconds)
    {
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i)
            HavokEngine::Instance()->Step(1.0f / 60.0f);
    }

    std::vector<std::unique_ptr<RigidBody>> bodies;
};
