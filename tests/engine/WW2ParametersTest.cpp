#include "engine/WW2Parameters.h"
#include "tests/engine/FileTest.h"

#include <cmath>
#include <cstring>

namespace
{

class WW2ParametersTest : public FileTest
{
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        memcpy(savedBindings, keyBindings, sizeof(keyBindings));
    }

    void TearDown() override
    {
        memcpy(keyBindings, savedBindings, sizeof(keyBindings));
        FileTest::TearDown();
    }

    static std::string Fixture(const char* name) { return ReadFile(std::filesystem::path(TEST_FIXTURES) / name); }

    WW2Parameters options;

private:
    int savedBindings[KEY_BINDING_COUNT][2];
};

TEST_F(WW2ParametersTest, FreshOptionsSaveTheDefaultFileByteForByte)
{
    options.Load("options.txt");
    ASSERT_TRUE(options.Save("options.txt"));
    EXPECT_EQ(ReadLoose("options.txt"), Fixture("options/default.txt"));
    EXPECT_FALSE(std::filesystem::exists(directory / "options.txt.tmp"));
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(WW2ParametersTest, LinesLoadOnlyWhereTheyStand)
{
    WriteLoose("options.txt", Fixture("options/shuffled.txt"));
    options.Load("options.txt");
    EXPECT_EQ(options.sfxVolume, 0.25f);
    EXPECT_EQ(options.musicVolume, 1.0f);
    EXPECT_EQ(options.difficulty, 2);
    EXPECT_EQ(options.quality, 0);
    EXPECT_EQ(options.videoMode, 9);
    EXPECT_TRUE(options.invertMouse);
    EXPECT_EQ(keyBindings[0][0], 87);
    EXPECT_EQ(keyBindings[0][1], 0);
    EXPECT_EQ(keyBindings[1][0], 40);
    EXPECT_EQ(keyBindings[1][1], 68);
    EXPECT_EQ(keyBindings[2][0], 3);
    EXPECT_EQ(keyBindings[2][1], 70);
    EXPECT_EQ(keyBindings[12][0], 82);
    EXPECT_NE(ReadLog().find("line <key_1_1 1> does not read as <key_1_0 %d>"), std::string::npos);
}

TEST_F(WW2ParametersTest, ValuesOutOfRangeAreUsedInRangeAndSavedAsRead)
{
    WriteLoose("options.txt", Fixture("options/shuffled.txt"));
    options.Load("options.txt");
    EXPECT_EQ(options.GetVideoMode(), 1);
    EXPECT_NE(ReadLog().find("***WARNING: WW2Parameters: videoMode 9 is out of range, using 1\n"), std::string::npos);
    ASSERT_TRUE(options.Save("options.txt"));
    EXPECT_NE(ReadLoose("options.txt").find("\nvideoMode 9\n"), std::string::npos);

    struct Case {
        int difficulty, quality, videoMode;
        float volume;
        int usedDifficulty, usedQuality, usedVideoMode;
        float usedVolume;
    };
    const Case cases[] = {
        {0, 0, 0, 0.0f, 0, 0, 0, 0.0f}, {2, 2, 4, 1.0f, 2, 2, 4, 1.0f},          {-1, -5, -1, -0.5f, 0, 0, 1, 0.0f},
        {3, 7, 5, 1.5f, 2, 2, 1, 1.0f}, {1, 1, 2, std::nanf(""), 1, 1, 2, 0.5f},
    };
    for (const Case& test : cases) {
        options.difficulty = test.difficulty;
        options.quality = test.quality;
        options.videoMode = test.videoMode;
        options.sfxVolume = options.musicVolume = test.volume;
        EXPECT_EQ(options.GetDifficulty(), test.usedDifficulty);
        EXPECT_EQ(options.GetQuality(), test.usedQuality);
        EXPECT_EQ(options.GetVideoMode(), test.usedVideoMode);
        EXPECT_EQ(options.GetSfxVolume(), test.usedVolume);
        EXPECT_EQ(options.GetMusicVolume(), test.usedVolume);
    }
}

TEST_F(WW2ParametersTest, FailedSaveReturnsFalseAndKeepsTheOldFile)
{
    EXPECT_FALSE(options.Save("no folder\\options.txt"));
    WriteLoose("options.txt", "old options");
    std::filesystem::create_directories(directory / "options.txt.tmp");
    EXPECT_FALSE(options.Save("options.txt"));
    EXPECT_EQ(ReadLoose("options.txt"), "old options");
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(WW2ParametersTest, TruncatedAndRandomFilesAreSurvived)
{
    std::string valid = Fixture("options/default.txt");
    for (const std::string& input : Prefixes(valid)) {
        WriteLoose("options.txt", input);
        WW2Parameters read;
        read.Load("options.txt");
        EXPECT_EQ(read.videoMode, 1);
    }
    for (const std::string& input : RandomInputs(5, 30, 5000)) {
        WriteLoose("options.txt", input);
        size_t before = ReadLog().size();
        WW2Parameters read;
        read.Load("options.txt");
        if (input.size() >= 1000) {
            EXPECT_GT(ReadLog().size(), before);
        }
    }
}

} // namespace
