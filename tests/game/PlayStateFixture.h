#pragma once

#include "tests/e2e/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>

class GameWW2;

// The game linked into the test on a copy of the demo game directory, entered straight into the play state
// of a level and past its start screen. The game starts once per process, as CTest runs the tests.
class PlayStateFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The level the configuration names; options.txt, when wanted, is written before the start.
    virtual int Level() const { return 5; }
    virtual int VideoMode() const { return 1; }

    std::unique_ptr<GameHarness> game;
    GameWW2* play = nullptr;
};
