/*
 * Saves and loads the player's options file and checks what is read, logged and left on disk for
 * good, edited, out-of-range, damaged and unwritable files. Most tests write a file, load it into
 * a WW2Parameters, and then look at its fields, the log or a file saved from it. Key bindings are
 * not part of that object: Load writes them to the global keyBindings array, which all the tests
 * share, so the fixture saves and restores it around each one.
 */
#include "engine/WW2Parameters.h"
#include "tests/BuildPaths.h"
#include "tests/engine/FileTest.h"
#include "tests/engine/Temporaries.h"

#include <cmath>
#include <cstring>
#include <regex>

namespace
{

class WW2ParametersTest : public FileTest
{
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        // Taken before the test can load anything, so TearDown puts back the bindings that were
        // there. The test of the default file needs this, since the bindings are written out with
        // the other options.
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
    // There is no file yet: loading leaves the defaults as they are and logs nothing, as the empty
    // log at the end confirms.
    options.Load("options.txt");
    ASSERT_TRUE(options.Save("options.txt"));
    EXPECT_EQ(ReadLoose("options.txt"), Fixture("options/default.txt"));
    EXPECT_TRUE(TemporariesOf(directory / "options.txt").empty());
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(WW2ParametersTest, EachOptionIsReadByItsKeyWhereverItsLineStands)
{
    WriteLoose("options.txt", Fixture("options/shuffled.txt"));
    options.Load("options.txt");
    EXPECT_EQ(options.sfxVolume, 0.25f);
    EXPECT_EQ(options.musicVolume, 1.0f);
    EXPECT_EQ(options.difficulty, 2);
    EXPECT_EQ(options.quality, 0);
    EXPECT_TRUE(options.invertMouse);
    EXPECT_EQ(keyBindings[0][0], 87);
    EXPECT_EQ(keyBindings[0][1], 0);
    EXPECT_EQ(keyBindings[1][0], 2);
    EXPECT_EQ(keyBindings[1][1], 1);
    EXPECT_EQ(keyBindings[2][0], 3);
    EXPECT_EQ(keyBindings[2][1], 70);
    EXPECT_EQ(keyBindings[12][0], 82);
    // The header lines hold no options, and they must not be reported as lines that can't be
    // understood.
    EXPECT_EQ(ReadLog().find("no option"), std::string::npos) << "the first three lines are a header";

    // Damaged as a hand edit leaves it: every value of the player's file still reads.
    std::string player = Fixture("options/default.txt");
    // Changes the first match in a copy, so each case starts from the undamaged file. Text that
    // isn't found makes replace throw, so a changed fixture can't turn a case into a test of the
    // plain file.
    auto replaced = [&player](const std::string& from, const std::string& to) {
        std::string text = player;
        return text.replace(text.find(from), from.size(), to);
    };
    // The first case relies on the file starting with a blank line. The long value is 299 zeros
    // and a 1, which still reads as 1. The last case moves the part from the first key line to the
    // end in front of the part that starts with sfx.
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"the first blank line removed", player.substr(1)},
        {"all blank lines removed", replaced("\n\n", "\n").substr(1)},
        {"a title of 300 bytes", replaced("---------- Dunmarrow ----------", std::string(300, '-'))},
        {"a value of 300 bytes", replaced("difficulty 1", "difficulty " + std::string(299, '0') + "1")},
        {"CR LF line ends", std::regex_replace(player, std::regex("\n"), "\r\n")},
        {"blanks around the value", replaced("quality 2", "quality \t 2 ")},
        {"the key lines before the others",
         player.substr(0, player.find("sfx")) + player.substr(player.find("key_")) +
             player.substr(player.find("sfx"), player.find("key_") - player.find("sfx"))},
    };
    // Only what is logged from here on counts for the check after the loop, which expects no
    // warning or error for any of these files.
    size_t logged = ReadLog().size();
    for (const auto& file : files) {
        std::string text = file.text;
        // Each file gets a volume and a key code that differ from the defaults, so a line that was
        // skipped shows up as the old value. 0.125 is exact in binary and can be compared with ==.
        text.replace(text.find("sfx volume 0.500000"), 19, "sfx volume 0.125000");
        text.replace(text.find("key_11_1 33"), 11, "key_11_1 44");
        WriteLoose("options.txt", text);
        WW2Parameters read;
        // The array keeps what the file before set, so without this reset the 44 of an earlier
        // case would hide a line that wasn't read.
        keyBindings[11][1] = 33;
        read.Load("options.txt");
        EXPECT_EQ(read.sfxVolume, 0.125f) << file.name;
        EXPECT_EQ(keyBindings[11][1], 44) << file.name;
        EXPECT_EQ(keyBindings[12][0], 82) << file.name;
    }
    EXPECT_EQ(ReadLog().find("***", logged), std::string::npos) << ReadLog().substr(logged);
}

// A key code is a mouse code (-4 to -1), 0 or a virtual-key code (a byte); any other keeps the binding it had.
TEST_F(WW2ParametersTest, KeyCodesOutsideTheKeysAreRefusedOneByOne)
{
    WriteLoose("options.txt", "\n----\n\nkey_0_0 2147483647\nkey_0_1 -2147483648\nkey_1_0 256\nkey_1_1 65535\n"
                              "key_2_0 -5\nkey_2_1 255\nkey_3_0 -4\nkey_3_1 0\n");
    options.Load("options.txt");
    // Refused codes keep the binding from before the load, here 38, 69, 40, 68 and 39. The values
    // at the limits are taken: 255 and -4 pass where 256 and -5 don't, and 0 passes too.
    const int used[4][2] = {{38, 69}, {40, 68}, {39, 255}, {-4, 0}};
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 2; column++)
            EXPECT_EQ(keyBindings[row][column], used[row][column]) << row << " " << column;
    for (const char* line : {"key_0_0 2147483647 is out of range, using 38",
                             "key_0_1 -2147483648 is out of range, using 69", "key_1_0 256 is out of range, using 40",
                             "key_1_1 65535 is out of range, using 68", "key_2_0 -5 is out of range, using 39"})
        EXPECT_NE(ReadLog().find(std::string("***WARNING: WW2Parameters: ") + line), std::string::npos) << line;
    // A number out of range is corrected with a warning, but it doesn't make the file a damaged
    // one.
    EXPECT_EQ(ReadLog().find("damaged"), std::string::npos);
    ASSERT_TRUE(options.Save("options.txt"));
    // The save writes the bindings in use, not the refused numbers from the file.
    EXPECT_NE(ReadLoose("options.txt").find("\nkey_0_0 38\nkey_0_1 69\nkey_1_0 40\n"), std::string::npos);
}

TEST_F(WW2ParametersTest, ValuesOutOfRangeAreUsedAndSavedInRange)
{
    WriteLoose("options.txt",
               "\n----\n\nsfx volume nan\nmusic volume inf\nvideoMode 99999\ndifficulty -3\nquality 7\n");
    options.Load("options.txt");
    // Volumes, difficulty and quality go to the nearest limit, so inf becomes 1, -3 becomes 0 and
    // 7 becomes 2. NaN has no nearest limit and gives 0.5, and a video mode out of range gives 1
    // instead of the closest mode.
    EXPECT_EQ(options.sfxVolume, 0.5f);
    EXPECT_EQ(options.musicVolume, 1.0f);
    EXPECT_EQ(options.videoMode, 1);
    EXPECT_EQ(options.difficulty, 0);
    EXPECT_EQ(options.quality, 2);
    EXPECT_NE(ReadLog().find("***WARNING: WW2Parameters: videoMode 99999 is out of range, using 1\n"),
              std::string::npos);
    ASSERT_TRUE(options.Save("options.txt"));
    std::string saved = ReadLoose("options.txt");
    for (const char* line : {"\nsfx volume 0.500000\n", "\nmusic volume 1.000000\n", "\nvideoMode 1\n",
                             "\ndifficulty 0\n", "\nquality 2\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;

    struct Case {
        int difficulty, quality, videoMode;
        float volume;
        int usedDifficulty, usedQuality, usedVideoMode;
        float usedVolume;
    };
    // Here the fields are set directly, past the checks of Load, and the getters have to correct
    // them. Video modes 0 to 4 pass, while -1 and 5 both give 1. Difficulty and quality are held
    // to 0 to 2, and volumes to 0 to 1.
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

TEST_F(WW2ParametersTest, ADamagedFileIsLoggedAndKeptAsideBeforeANewOneIsWritten)
{
    const struct {
        const char* name;
        std::string damage;
        const char* logged;
    } files[] = {
        {"a line that is no option", "sfx volume 0.125000\n\x01\x02binary\xff\n",
         "line 5 of <options.txt> is no option"},
        {"a value that is no number", "sfx volume 0.125000\ndifficulty hard\n", "is no option: <difficulty hard>"},
        {"a number too large for its key", "sfx volume 0.125000\nkey_3_1 99999999999\n", "<key_3_1 99999999999>"},
        {"an unknown key", "sfx volume 0.125000\nkey_13_0 5\n", "<key_13_0 5>"},
        {"more than any options file holds", "sfx volume 0.125000\n" + std::string(70000, '#'), "cannot be read"},
    };
    for (const auto& file : files) {
        // Removes the copy that the case before left, so the one found below comes from this case.
        std::filesystem::remove(directory / "options.txt.damaged");
        std::string text = "\n\n\n" + file.damage;
        WriteLoose("options.txt", text);
        size_t before = ReadLog().size();
        WW2Parameters read;
        read.Load("options.txt");
        std::string log = ReadLog().substr(before);
        EXPECT_NE(log.find(file.logged), std::string::npos) << file.name << ": " << log;
        ASSERT_TRUE(read.Save("options.txt")) << file.name;
        // The copy has to match the damaged file byte for byte, so nothing the player had in it is
        // lost when the new file takes its name.
        EXPECT_EQ(ReadLoose("options.txt.damaged"), text) << file.name;
        EXPECT_NE(ReadLoose("options.txt").find("---------- Dunmarrow ----------"), std::string::npos);
        EXPECT_NE(ReadLog().find("is kept as <options.txt.damaged>"), std::string::npos) << file.name;
    }

    // A file that exists and cannot be read at all: here a folder of that name.
    std::filesystem::remove(directory / "options.txt");
    std::filesystem::remove(directory / "options.txt.damaged");
    // The folder isn't empty, so finding "inside" again under the new name shows that it was moved
    // with its contents.
    std::filesystem::create_directories(directory / "options.txt" / "inside");
    // A value other than the default shows two things: the failed load leaves the fields alone,
    // and the save afterwards writes them to a file that reads back.
    options.sfxVolume = 0.75f;
    options.Load("options.txt");
    EXPECT_EQ(options.sfxVolume, 0.75f);
    EXPECT_NE(ReadLog().find("***ERROR: WW2Parameters::Load: <options.txt> cannot be read (no access)"),
              std::string::npos);
    ASSERT_TRUE(options.Save("options.txt"));
    EXPECT_TRUE(std::filesystem::exists(directory / "options.txt.damaged" / "inside"));
    WW2Parameters read;
    read.Load("options.txt");
    EXPECT_EQ(read.sfxVolume, 0.75f);
}

TEST_F(WW2ParametersTest, FailedSaveIsLoggedReturnsFalseAndKeepsTheOldFile)
{
    // The folder doesn't exist and the save doesn't make it, so writing fails.
    EXPECT_FALSE(options.Save("no folder\\options.txt"));
    EXPECT_NE(
        ReadLog().find("***ERROR: WW2Parameters::Save: the options could not be written to <no folder\\options.txt>"),
        std::string::npos);
    // The name is 250 bytes long, which leaves no room for the longer name of a temporary file.
    // The save fails before the old file is replaced, so its content must still be there.
    std::string name = NameWithoutRoomForATemporary(".txt");
    WriteLoose(name, "old options");
    EXPECT_FALSE(options.Save(name.c_str()));
    EXPECT_EQ(ReadLoose(name), "old options");
    EXPECT_NE(ReadLog().find("could not create a temporary file for <" + name + ">"), std::string::npos);
}

TEST_F(WW2ParametersTest, TruncatedAndRandomFilesAreSurvived)
{
    std::string valid = Fixture("options/default.txt");
    for (const std::string& input : Prefixes(valid)) {
        WriteLoose("options.txt", input);
        WW2Parameters read;
        read.Load("options.txt");
        // The mode is 1 both by default and in the valid file, so the answer is the same whether
        // the cut falls before, inside or after its line.
        EXPECT_EQ(read.videoMode, 1);
    }
    for (const std::string& input : RandomInputs(5, 30, 5000)) {
        WriteLoose("options.txt", input);
        size_t before = ReadLog().size();
        WW2Parameters read;
        read.Load("options.txt");
        // A short input, such as an empty one, may hold nothing to report, so a log entry is asked
        // for from 1000 bytes up.
        if (input.size() >= 1000) {
            EXPECT_GT(ReadLog().size(), before);
        }
    }
}

} // namespace
