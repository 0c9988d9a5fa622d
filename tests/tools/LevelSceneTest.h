#pragma once

#include "GameDirectoryTest.h"

#include "platform/os/WindowTypes.h"

class Object;

// The game directory with the renderer running on an 800 x 600 primary camera, as a level sees it.
class LevelSceneTest : public GameDirectoryTest
{
protected:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    void SetUp() override;
    void TearDown() override;

    // Reads the block of the Cast member from the level's settings file, the way the play state does;
    // false when the file has no such block.
    static bool ReadSettingsBlock(int level, const char* castName, Object& object);

    HWND window = nullptr;
};
