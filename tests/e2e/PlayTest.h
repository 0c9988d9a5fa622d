#pragma once

#include "engine/BackgroundWrite.h"
#include "game/GameWW2.h"
#include "tests/e2e/StandInMenu.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <cctype>

// The frames until the save under way, written in the background, has its files in place and the HUD has said so.
inline void WaitForSave(GameHarness& game)
{
    // A save that waited in line behind another write starts in the frame after that one ends.
    do {
        BackgroundWrite::Instance()->Wait();
        game.Frames(1);
    } while (BackgroundWrite::Instance()->IsWriting());
}

// A key that saves (F7), and the wait for its save.
inline void SaveByKey(GameHarness& game, const char* key)
{
    game.Tap(key);
    WaitForSave(game);
}

// The play state in this process on a copy of the demo game directory, with the stand-in menu.
class PlayTest : public testing::Test
{
protected:
    explicit PlayTest(const std::string& project = "WW2", int level = 5, RenderSize size = RenderSize::Default)
        : game(project, DemoCopy{level, size})
    {
    }

    void SetUp() override
    {
        StandInMenu::Use();
        StandInMenu::presetResult = 0;
        ASSERT_TRUE(game.Start());
        ASSERT_NE(Play(), nullptr);
    }

    static GameWW2* Play() { return GameWW2::Current(); }

    // One key a frame, as a player types.
    void Type(const char* word)
    {
        for (const char* letter = word; *letter; letter++) {
            char key[2] = {char(toupper(*letter)), 0};
            game.Tap(key);
        }
    }

    GameHarness game;
};
