// Savegame files a player or another program left in the game directory, met through the keys and the menu of
// a running level 5: huge files, links and other things at the temporary names, another level's logic, slots
// that cannot be read. Nothing crashes, nothing is written through a link, and a save is made whole or not at all.
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayTest.h"
#include "tests/engine/HugeFile.h"
#include "tests/engine/TempDirectory.h"
#include "tests/engine/Temporaries.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using MenuMoves::Menu;
using MenuMoves::Page;

// The real menu over the level, not a stand-in: its load and save pages read the slots.
class SavegameFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        ASSERT_NE(GameWW2::Current(), nullptr);
        game.Tap("Space"); // past the start screen
        game.Frames(30);
    }

    fs::path Savegames() const { return game.Directory().Path() / "Savegames"; }
    std::string Read(const std::string& name) const { return game.Directory().ReadFile("Savegames/" + name); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Savegames() / name, std::ios::binary) << text;
    }
    size_t LogSize() const { return game.Directory().ReadFile("log.txt").size(); }
    // The text logged after the log had the given size.
    bool LoggedSince(size_t size, const std::string& text) const
    {
        return game.Directory().ReadFile("log.txt").find(text, size) != std::string::npos;
    }

    static bool Shows(const char* message)
    {
        for (const HudWW2::Message& shown : GameWW2::Current()->GetHud()->GetMessages())
            if (shown.text == message)
                return true;
        return false;
    }

    // F7 or F8, then the messages fade before the next one.
    bool Press(const char* key, const char* message)
    {
        SaveByKey(game, key);
        bool shown = Shows(message);
        game.UnseenFrames(200);
        return shown;
    }

    // The pause menu, then one of its pages by a click on its item (1 load, 2 save).
    void OpenPausePage(int item, int page)
    {
        game.Tap("Escape");
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
        ASSERT_TRUE(MenuMoves::PointAt(game, item));
        MenuMoves::Click(game);
        ASSERT_EQ(Page(), page);
    }

    // From a savegame page: back, then resume.
    void BackToTheLevel()
    {
        ASSERT_TRUE(MenuMoves::PointAt(game, 1));
        MenuMoves::Click(game);
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
        ASSERT_TRUE(MenuMoves::PointAt(game, 0));
        MenuMoves::Click(game);
        ASSERT_EQ(Menu(), nullptr);
        game.Frames(10);
    }

    // Saves into the first numbered slot from the pause menu's save page; true when "game saved" shows.
    bool SaveIntoTheFirstSlot()
    {
        OpenPausePage(2, GameWW2Menu::PAGE_SAVE);
        if (!MenuMoves::PointAt(game, 2))
            return false;
        MenuMoves::Click(game);
        if (!MenuMoves::PointAt(game, 0))
            return false;
        MenuMoves::Click(game);
        game.Frames(2);
        WaitForSave(game);
        return Menu() == nullptr && Shows("game saved");
    }

    GameHarness game{"WW2", DemoCopy{5, RenderSize::Small}};
};

} // namespace

// A quicksave of 2 GiB, or of 4 GiB and 4 KiB (4 KiB in 32 bits), is refused by F8 and by both menu pages with its
// length; the game goes on, and F7 replaces it.
TEST_F(SavegameFilesTest, AHugeQuicksaveIsRefusedWithItsLengthAndReplacedByTheNextSave)
{
    for (uintmax_t length : {TwoGiB, FourGiBAnd4KiB}) {
        SCOPED_TRACE(length);
        WriteHugeFile(Savegames() / "quicksave.txt", "# ---\n", length);
        size_t logged = LogSize();
        EXPECT_FALSE(Press("F8", "quick load"));
        std::string refusal = "is " + std::to_string(length) + " bytes long, larger than any savegame";
        EXPECT_TRUE(LoggedSince(logged, "savegame <Savegames\\quicksave.txt> is damaged (" + refusal));
        for (auto [item, page] : {std::pair{1, GameWW2Menu::PAGE_LOAD}, std::pair{2, GameWW2Menu::PAGE_SAVE}}) {
            ASSERT_NO_FATAL_FAILURE(OpenPausePage(item, page));
            EXPECT_TRUE(Menu()->GetSlot(1).exists);
            EXPECT_EQ(Menu()->GetSlot(1).info, "Damaged savegame");
            ASSERT_NO_FATAL_FAILURE(BackToTheLevel());
        }
        EXPECT_TRUE(LoggedSince(logged, "SavegameSlot: Savegames\\quicksave.txt is damaged (" + refusal));
        EXPECT_TRUE(Press("F7", "quick save"));
        EXPECT_LT(fs::file_size(Savegames() / "quicksave.txt"), uintmax_t(1) << 20);
        EXPECT_TRUE(Press("F8", "quick load"));
    }
}

// Links at the temporary names lead to a file of the game and to one outside it: F7 and a save from the menu
// remove them and write files of their own; what the links led to stays as it was.
TEST_F(SavegameFilesTest, ALinkAtATemporaryNameIsRemovedAndNeverWrittenThrough)
{
    TempDirectory elsewhere("outside-the-game");
    fs::path outside = elsewhere.Path() / "a file of the player's";
    std::ofstream(outside) << "outside the game";
    Write("savegame01.txt", "the player's first save");
    fs::create_symlink("savegame01.txt", Savegames() / "quicksave.txt.tmp");
    fs::create_symlink(outside, Savegames() / "quicksave.bmp.tmp");
    fs::create_symlink(outside, Savegames() / "savegame01.bmp.tmp");
    size_t logged = LogSize();
    EXPECT_TRUE(Press("F7", "quick save"));
    EXPECT_TRUE(SaveIntoTheFirstSlot());
    std::string leftOutside;
    std::getline(std::ifstream(outside), leftOutside);
    EXPECT_EQ(leftOutside, "outside the game");
    for (const char* name : {"quicksave.txt", "quicksave.bmp", "savegame01.txt", "savegame01.bmp"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Savegames() / name))) << name;
        EXPECT_TRUE(TemporariesOf(Savegames() / name).empty()) << name;
    }
    EXPECT_NE(Read("savegame01.txt").find("\nlevel: 5\n"), std::string::npos);
    EXPECT_TRUE(LoggedSince(logged, "<Savegames\\quicksave.txt.tmp> was a link; it is removed, never written through"));
    EXPECT_TRUE(LoggedSince(logged, "<Savegames\\quicksave.bmp.tmp> was a link"));
}

// What other runs left at the temporary names is in no save's way: a directory at the picture's old temporary
// name stays where it is, a FIFO and the leftovers of killed saves (under the old names and under a writer's own)
// are removed, and F7 writes both files whole.
TEST_F(SavegameFilesTest, WhatOtherRunsLeftAtTheTemporaryNamesIsInNoSavesWay)
{
    ASSERT_TRUE(Press("F7", "quick save"));
    const std::string oldText = Read("quicksave.txt");
    const std::string oldPicture = Read("quicksave.bmp");
    Player::Instance()->AddHealth(-1.0f); // a new save would differ
    fs::create_directory(Savegames() / "quicksave.bmp.tmp");
    ASSERT_EQ(mkfifo((Savegames() / "quicksave.txt.tmp").c_str(), 0644), 0);
    Write("quicksave.bmp.4194304.7.tmp", "half a picture a kill left");
    EXPECT_TRUE(Press("F7", "quick save"));
    EXPECT_NE(Read("quicksave.txt"), oldText);
    EXPECT_EQ(Read("quicksave.bmp").size(), oldPicture.size());
    EXPECT_TRUE(fs::is_directory(Savegames() / "quicksave.bmp.tmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Savegames() / "quicksave.txt.tmp")));
    EXPECT_EQ(TemporariesOf(Savegames() / "quicksave.bmp"), std::vector<std::string>{"quicksave.bmp.tmp"});
    EXPECT_TRUE(TemporariesOf(Savegames() / "quicksave.txt").empty());
}

// A quicksave whose level line says 5 but whose level logic is level 3's is refused whole with its reason: the
// player stays where he stands.
TEST_F(SavegameFilesTest, AQuicksaveWithAnotherLevelsLogicIsRefusedWhole)
{
    ASSERT_TRUE(Press("F7", "quick save"));
    std::string text = Read("quicksave.txt");
    size_t start = text.find("class type: \"class ");
    ASSERT_NE(start, std::string::npos);
    size_t end = text.find('"', start + 19);
    std::string levelClass = text.substr(start + 13, end - start - 13);
    text.replace(start + 13, end - start - 13, "class WW2Level3");
    Write("quicksave.txt", text);
    size_t logged = LogSize();
    EXPECT_FALSE(Press("F8", "quick load"));
    EXPECT_TRUE(LoggedSince(logged, "savegame <Savegames\\quicksave.txt> says level 5 but holds the level logic "
                                    "<class WW2Level3>, not <" +
                                        levelClass + ">: not loaded"));
    EXPECT_FALSE(LoggedSince(logged, "FindSection <LevelLogic> not found"));
}

// What stands in a slot's place and is no readable file is said once on each page; the slot is empty.
TEST_F(SavegameFilesTest, ASlotThatCannotBeReadIsSaidOnTheLoadPage)
{
    fs::create_directory(Savegames() / "savegame03.txt");
    fs::create_symlink("savegame04.txt", Savegames() / "savegame04.txt");
    size_t logged = LogSize();
    ASSERT_NO_FATAL_FAILURE(OpenPausePage(1, GameWW2Menu::PAGE_LOAD));
    EXPECT_FALSE(Menu()->GetSlot(4).exists);
    EXPECT_FALSE(Menu()->GetSlot(5).exists);
    ASSERT_NO_FATAL_FAILURE(BackToTheLevel());
    std::string log = game.Directory().ReadFile("log.txt").substr(logged);
    for (const char* line : {"SavegameSlot: Savegames\\savegame03.txt is there but cannot be read (Is a directory)",
                             "SavegameSlot: Savegames\\savegame04.txt is there but cannot be read (Too many levels"}) {
        size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
    }
}
