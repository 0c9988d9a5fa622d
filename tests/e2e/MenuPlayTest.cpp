// The game from its menu, in this process on a copy of the demo game directory: the logos, the main menu, the
// quick start into level 5, the pause menu's save and leave, the load page, the options, the pause menu during a
// mission's ending, and quit. The menu is driven with the arrow keys and Space, the volume slider with the mouse.
// Pictures of the pages go into the build folder for a person to look at.
#include "engine/MainProgram.h"
#include "engine/MessageServer.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "game/HudWW2.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/SyntheticInput.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/support/GameHarness.h"
#include "tests/support/MenuItemText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace
{

class MenuPlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        ASSERT_NE(Menu(), nullptr);
    }

    static GameWW2Menu* Menu() { return dynamic_cast<GameWW2Menu*>(MainProgram::Instance()->GetCurrentState()); }
    static int Page() { return Menu() ? Menu()->GetPage() : -1; }

    // Down so many times, then Space: from the first item, which a page opens with, the item of that index.
    void Choose(int downs)
    {
        for (int step = 0; step < downs; step++)
            game.Tap("Down");
        game.Tap("Space");
    }

    // The logos at a tenth of a second a frame, Space at the third, then the main menu's fade-in. Only one
    // test takes the logo's picture: two tests that CTest runs at once must not write the same file.
    void PassTheLogos(bool withPicture)
    {
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOGOS);
        game.SetFrameLength(0.1);
        game.Frames(20);
        if (withPicture)
            Picture("menu_logo.png");
        // 3.4 s for each of the first two logos, 2.4 s into the third.
        game.Frames(75);
        ASSERT_TRUE(Menu()->IsWaitingForConfirmation());
        game.Tap("Space");
        game.Frames(10);
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
        game.SetFrameLength(1.0 / 60.0);
        game.Frames(40);
    }

    // The play state leaves the pointer in the middle of the screen, over an item of the pause menu.
    void PointerAway()
    {
        SyntheticMouseMove(game.Window(), 5, 5);
        game.Frames(1);
    }

    void Picture(const char* name)
    {
        std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/" + name).c_str()));
    }

    static std::string Text(int id) { return TextManager::Instance()->GetText(id, 0); }

    GameHarness game{"WW2Menu", DemoCopy{1}};
};

} // namespace

TEST_F(MenuPlayTest, FromTheLogosIntoLevelFiveThroughASaveAndBackByTheLoadPage)
{
    ASSERT_NO_FATAL_FAILURE(PassTheLogos(true));
    Picture("menu_main.png");
    for (const char* letter : {"T", "U", "V", "I", "X"})
        game.Tap(letter);
    ASSERT_EQ(Menu()->GetItems().size(), 6u);
    // Up from the first item is the last: QUICK START, then the fifth mission.
    game.Tap("Up");
    game.Tap("Space");
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MISSIONS);
    Choose(4);
    GameWW2* play = GameWW2::Current();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetLevelNumber(), 5);
    EXPECT_TRUE(play->IsAtStartScreen());
    game.Tap("Space");
    game.Frames(30);

    // Pause, save into the first numbered slot (the save item opens once a slot is chosen), back in the level.
    game.Tap("Escape");
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
    PointerAway();
    Picture("menu_pause.png");
    Choose(3);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_SAVE);
    Choose(2);
    EXPECT_EQ(Menu()->GetChosenIndex(), 2);
    game.Frames(2);
    Picture("menu_save.png");
    game.Tap("Up");
    game.Tap("Up");
    game.Tap("Space");
    game.Frames(5);
    EXPECT_EQ(GameWW2::Current(), play);
    EXPECT_TRUE(std::filesystem::exists(game.Directory().Path() / "Savegames" / "savegame01.txt"));
    EXPECT_TRUE(std::filesystem::exists(game.Directory().Path() / "Savegames" / "savegame01.bmp"));

    // Pause again and leave: the level ends in black and the main menu comes back.
    game.Tap("Escape");
    PointerAway();
    game.Tap("Up");
    game.Tap("Space");
    game.Frames(15);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
    PointerAway();
    EXPECT_EQ(Menu()->GetItems()[0].text, Text(1700));

    // The load page lists the autosave and the saved game, whose thumbnail shows when it is chosen.
    Choose(2);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOAD);
    ASSERT_EQ(Menu()->GetItems().size(), 4u);
    EXPECT_EQ(Menu()->GetItems()[2].text, "Autosave");
    EXPECT_EQ(Menu()->GetItems()[3].text, "Saved Game 1");
    Choose(3);
    ASSERT_EQ(Menu()->GetChosenIndex(), 3);
    EXPECT_NE(Menu()->GetSlot(2).thumbnail, nullptr);
    EXPECT_NE(Menu()->GetSlot(0).thumbnail, nullptr) << "the autosave shows the placeholder";
    game.Frames(2);
    Picture("menu_load.png");
    game.Tap("Up");
    game.Tap("Up");
    game.Tap("Up");
    game.Tap("Space");
    play = GameWW2::Current();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetLevelNumber(), 5);
    EXPECT_EQ(WW2Parameters::Instance()->savegameToLoad, "");
    EXPECT_TRUE(ContainsInOrder(game.Directory().LogLines(), {"Create Font: game\\misc\\High\\fonts\\text.bmp"}));

    SyntheticCloseRequest(game.Window());
    ASSERT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
}

// The first two logos on their dark ground fade out and in through black, frame by frame: no white between them.
TEST_F(MenuPlayTest, TheFirstLogosFadeThroughBlack)
{
    game.SetFrameLength(0.1);
    int brightest = 0;
    for (int frame = 0; frame < 100 && Menu()->GetLogoIndex() < 2; frame++) {
        std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
        ASSERT_NE(image, nullptr);
        gfx::Rgba corner = image->GetPixel(4, 4);
        brightest = std::max({brightest, int(corner.r), int(corner.g), int(corner.b)});
        game.Frames(1);
    }
    EXPECT_EQ(Menu()->GetLogoIndex(), 2);
    EXPECT_LT(brightest, 64);
}

TEST_F(MenuPlayTest, TheOptionsChangedOnTheirPagesAreKeptWhenTheGameQuits)
{
    ASSERT_NO_FATAL_FAILURE(PassTheLogos(false));
    // The load page says that there is no savegame yet.
    Choose(1);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOAD);
    ASSERT_EQ(Menu()->GetItems().size(), 2u);
    game.Frames(2);
    Picture("menu_load_empty.png");
    Choose(1);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
    // Options, controls, mouse: inverted.
    Choose(2);
    Choose(3);
    Choose(0);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MOUSE);
    Choose(0);
    EXPECT_TRUE(WW2Parameters::Instance()->invertMouse);
    // The page is built again with the new text, and back.
    Choose(1);
    // Keys: J as the second key for jumping; the Space that chose the binding is not bound.
    Choose(1);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_KEYS);
    Choose(4);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_KEY_CAPTURE);
    game.Tap("J");
    EXPECT_EQ(keyBindings[4][0], 32);
    EXPECT_EQ(keyBindings[4][1], 74);
    game.Tap("Down");
    game.Tap("Space");
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_KEYS);
    game.Frames(2);
    Picture("menu_keys.png");

    // Back to the options and the volumes: the music slider dragged to a quarter.
    game.Tap("Up");
    game.Tap("Space");
    game.Tap("Up");
    game.Tap("Space");
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_OPTIONS);
    Choose(0);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_VOLUME);
    SyntheticMouseMove(game.Window(), 300, 358);
    game.Frames(1);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(2);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    game.Frames(1);
    EXPECT_NEAR(WW2Parameters::Instance()->musicVolume, 0.25f, 0.01f);

    // Back to the main menu and quit.
    PointerAway();
    Choose(1);
    game.Tap("Up");
    game.Tap("Space");
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
    game.Tap("Up");
    game.Tap("Space");
    ASSERT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
    std::string options = game.Directory().ReadFile("options.txt");
    EXPECT_NE(options.find("invertMouse 1"), std::string::npos);
    EXPECT_NE(options.find("key_4_1 74"), std::string::npos);
    EXPECT_NE(options.find("music volume 0.2"), std::string::npos);
}

namespace
{

struct NewGameCase {
    int difficulty;
    const char* key;
};

class NewGameTest : public MenuPlayTest, public testing::WithParamInterface<NewGameCase>
{
protected:
    void Press(int downs)
    {
        for (int step = 0; step < downs; step++)
            game.Tap("Down");
        game.Tap(GetParam().key);
    }
};

} // namespace

// The pointer left at rest over "Load game" when the main menu opens does not take the keys' choice; Return and
// the keypad's Enter choose as Space does; the difficulty chosen is the one the options keep.
TEST_P(NewGameTest, TheDifficultyChosenIsKeptAndARestingPointerLeavesTheKeysTheirItem)
{
    ASSERT_NO_FATAL_FAILURE(PassTheLogos(false));
    ASSERT_TRUE(MenuMoves::PointAt(game, 1));
    Press(0);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOAD);
    Press(1);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
    game.Frames(5);
    EXPECT_EQ(Menu()->GetSelection(), 0) << "the pointer rests over Load game";

    Press(0);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_NEW_GAME);
    Press(GetParam().difficulty);
    ASSERT_TRUE(MenuMoves::FramesUntil(
        game, [] { return GameWW2::Current() && GameWW2::Current()->IsAtStartScreen(); }, 300));
    EXPECT_EQ(GameWW2::Current()->GetLevelNumber(), 1);
    std::string options = game.Directory().ReadFile("options.txt");
    EXPECT_NE(options.find(FormatString("difficulty %d\n", GetParam().difficulty)), std::string::npos) << options;
}

INSTANTIATE_TEST_SUITE_P(Menu, NewGameTest, testing::Values(NewGameCase{0, "Return"}, NewGameCase{2, "Keypad Enter"}),
                         [](const testing::TestParamInfo<NewGameCase>& info) {
                             return FormatString("Difficulty%d", info.param.difficulty);
                         });

namespace
{

// The menu entered after the last mission was won: the victory page.
class ScrollerPlayTest : public MenuPlayTest
{
protected:
    void SetUp() override
    {
        WW2Parameters* options = WW2Parameters::Instance();
        options->firstStart = false;
        options->level = 10;
        options->menuResult = 1;
        options->missionWon = true;
        MenuPlayTest::SetUp();
    }

    // Frame by frame until the page ends by itself: each line shown lies whole in the window, every line lies
    // below the one before, and each line is shown on its way up. Pictures at moments of the scroll, drawn for
    // their frame: the lines are judged as the page lays them out, not by the pixels of the frames.
    void ScrollThrough(const char* pictureName, float top)
    {
        int page = Page();
        std::set<size_t> shown;
        size_t count = 0;
        game.SetFrameLength(0.05);
        game.SkipPaints(GameHarness::SkippedPaints::OfEveryState);
        for (int frame = 0; Page() == page && frame < 20 * 120; frame++) {
            std::vector<GameWW2Menu::ScrollerLine> lines = Menu()->LayOutScroller();
            count = lines.size();
            for (size_t line = 0; line < lines.size(); line++) {
                if (line > 0) {
                    ASSERT_GE(lines[line].y, lines[line - 1].y + lines[line - 1].height) << lines[line].text;
                }
                if (!lines[line].shown)
                    continue;
                shown.insert(line);
                ASSERT_GE(lines[line].y, top) << lines[line].text;
                ASSERT_LE(lines[line].y + lines[line].height, 550.0f) << lines[line].text;
            }
            if (frame % 200 == 100) {
                game.RepaintAtFullSize();
                Picture(FormatString("menu_%s_%d.png", pictureName, frame / 200).c_str());
            }
            game.Frames(1);
        }
        game.SkipPaints(GameHarness::SkippedPaints::OfSmallLevels);
        game.SetFrameLength(1.0 / 60.0);
        EXPECT_EQ(Page(), GameWW2Menu::PAGE_MAIN) << "the page ends by itself";
        EXPECT_GT(count, 0u);
        EXPECT_EQ(shown.size(), count);
    }
};

} // namespace

TEST_F(ScrollerPlayTest, TheVictoryPageAndTheCreditsCanBeReadWhileTheyScroll)
{
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_VICTORY);
    ASSERT_NO_FATAL_FAILURE(ScrollThrough("victory", 150.0f));
    // Credits, from the main page.
    game.Frames(5);
    Choose(3);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_CREDITS);
    ASSERT_NO_FATAL_FAILURE(ScrollThrough("credits", 80.0f));
}

namespace
{

// The menu rendered at a size of the start-up table.
class PanelPlayTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        WW2Parameters options;
        options.videoMode = GetParam();
        ASSERT_TRUE(options.Save((game.Directory().Path() / "options.txt").c_str()));
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    }

    // Each item's text as the page draws it, in design units: inside the backgrounds' panel.
    static void ExpectItemsInsideThePanel()
    {
        PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
        float xScale = camera->GetWidth() / 800.0f;
        float yScale = camera->GetHeight() / 600.0f;
        for (const MenuItem& entry : MenuMoves::Menu()->GetItems()) {
            Rect text = MenuItemText(entry);
            float left = text.x / xScale + entry.position.x;
            float top = text.y / yScale + entry.position.y;
            EXPECT_GE(left, 150.0f) << entry.text;
            EXPECT_LE(left + text.width / xScale, 650.0f) << entry.text;
            EXPECT_GE(top, 62.5f) << entry.text;
            EXPECT_LE(top + text.height / yScale, 569.0f) << entry.text;
        }
    }

    GameHarness game{"WW2Menu", DemoCopy{1}};
};

} // namespace

// The mission list, opened by its typed word, and every other page of items keep their texts inside the
// panel of their background.
TEST_P(PanelPlayTest, EveryPageKeepsItsTextsInsideItsPanel)
{
    ASSERT_EQ(int(RenderWare::Instance()->GetPrimaryCamera()->GetWidth()), VIDEO_MODE_SIZES[GetParam()].width);
    for (const char* letter : {"T", "U", "V", "I", "X"})
        game.Tap(letter);
    game.Tap("Up");
    game.Tap("Space");
    ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_MISSIONS);
    game.Frames(2);
    {
        SCOPED_TRACE("missions");
        ExpectItemsInsideThePanel();
    }
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, FormatString("%s/menu_missions_%d.png", BUILD_DIRECTORY, GetParam()).c_str()));
    for (int page :
         {GameWW2Menu::PAGE_MAIN, GameWW2Menu::PAGE_LOAD, GameWW2Menu::PAGE_OPTIONS, GameWW2Menu::PAGE_NEW_GAME,
          GameWW2Menu::PAGE_VIDEO_MODE, GameWW2Menu::PAGE_DETAIL, GameWW2Menu::PAGE_CONTROLS, GameWW2Menu::PAGE_MOUSE,
          GameWW2Menu::PAGE_KEYS, GameWW2Menu::PAGE_KEY_CAPTURE, GameWW2Menu::PAGE_VOLUME}) {
        SCOPED_TRACE(page);
        MenuMoves::Menu()->SetPage(page);
        game.Frames(2);
        ExpectItemsInsideThePanel();
        if (page == GameWW2Menu::PAGE_VIDEO_MODE) {
            // The size the game renders at is the one marked.
            const ScreenSize& size = VIDEO_MODE_SIZES[GetParam()];
            int chosen = MenuMoves::Menu()->GetChosenIndex();
            ASSERT_GE(chosen, 0);
            EXPECT_EQ(MenuMoves::Menu()->GetItems()[chosen].text, FormatString("%d x %d", size.width, size.height));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, PanelPlayTest, testing::Values(1, 2), [](const testing::TestParamInfo<int>& info) {
    return FormatString("%dx%d", VIDEO_MODE_SIZES[info.param].width, VIDEO_MODE_SIZES[info.param].height);
});

namespace
{

// The pixels of the item's text where the page draws it: those as bright as the lettering, which the dark
// panel behind it never is.
int LetteringPixels(const MenuItem& entry)
{
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    if (!image)
        return -1;
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    Rect text = MenuItemText(entry);
    int left = int(text.x + entry.position.x * camera->GetWidth() / 800.0f);
    int top = int(text.y + entry.position.y * camera->GetHeight() / 600.0f);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + int(text.height), image->GetHeight()); y++)
        for (int x = std::max(left, 0); x < std::min(left + int(text.width), image->GetWidth()); x++) {
            gfx::Rgba pixel = image->GetPixel(x, y);
            count += pixel.r > 200 && pixel.g > 150;
        }
    return count;
}

} // namespace

// With no savegame the load page says so and offers only its way back: no "Load" is drawn, and the keys reach
// nothing but "Back".
TEST_F(MenuPlayTest, TheEmptyLoadPageOffersNothingToLoad)
{
    ASSERT_NO_FATAL_FAILURE(PassTheLogos(false));
    Choose(1);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOAD);
    game.Frames(2);
    EXPECT_EQ(LetteringPixels(MenuItem(Text(1760), 0.0f, 430.0f)), 0) << "Load";
    EXPECT_GT(LetteringPixels(Menu()->GetItems()[1]), 50) << "Back";
    for (const char* key : {"Down", "Down", "Up"}) {
        game.Tap(key);
        EXPECT_EQ(Menu()->GetSelection(), 1) << key;
    }
    game.Tap("Space");
    EXPECT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
}

// A savegame that the load page lists but the level refuses (its level line says 5, its level logic is level
// 3's): the mission starts afresh, and says on the screen that the savegame did not load.
TEST_F(MenuPlayTest, ASavegameTheLevelRefusesStartsTheMissionAfreshAndSaysSo)
{
    std::filesystem::create_directories(game.Directory().Path() / "Savegames");
    std::ofstream(game.Directory().Path() / "Savegames" / "savegame01.txt", std::ios::binary)
        << "# ---\nSavegame 0:01:00\nlevel: 5\n\n# ---\nOBJECT START\nclass type: \"class WW2Level3\"\n"
           "[LevelLogic] \"LevelLogic\"\n{\n}\n\n";
    ASSERT_NO_FATAL_FAILURE(PassTheLogos(false));
    Choose(1);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOAD);
    ASSERT_EQ(Menu()->GetItems().size(), 3u);
    Choose(2);
    ASSERT_EQ(Menu()->GetChosenIndex(), 2);
    game.Tap("Up");
    game.Tap("Up");
    game.Tap("Space");
    ASSERT_TRUE(MenuMoves::FramesUntil(
        game, [] { return GameWW2::Current() && GameWW2::Current()->IsAtStartScreen(); }, 600));
    EXPECT_EQ(GameWW2::Current()->GetLevelNumber(), 5);
    game.Tap("Space");
    game.Frames(60);
    bool shown = false;
    for (const HudWW2::Message& message : GameWW2::Current()->GetHud()->GetMessages())
        shown |= message.text == "load failed";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ContainsInOrder(game.Directory().LogLines(),
                                {"***WARNING: savegame <Savegames\\savegame01.txt> says level 5 but holds the level "
                                 "logic <class WW2Level3>, not <class WW2Level5>: not loaded"}));
}

namespace
{

void ClickItem(GameHarness& game, int item)
{
    ASSERT_TRUE(MenuMoves::PointAt(game, item)) << item;
    MenuMoves::Click(game);
}

// What the player does on the pause menu during a mission's ending, ending with the menu gone.
void Resume(GameHarness& game)
{
    ClickItem(game, 0);
}

void ResumeAfterTheOptions(GameHarness& game)
{
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 3));
    ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_OPTIONS);
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 4));
    ASSERT_NO_FATAL_FAILURE(Resume(game));
}

void ResumeAfterALookAtTheLoadPage(GameHarness& game)
{
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 1));
    ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_LOAD);
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 2)); // the autosave, chosen
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 1)); // back
    ASSERT_NO_FATAL_FAILURE(Resume(game));
}

void Leave(GameHarness& game)
{
    ClickItem(game, 4);
}

void LoadTheAutosave(GameHarness& game)
{
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 1));
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 2));
    ASSERT_NO_FATAL_FAILURE(ClickItem(game, 0));
}

struct EndingCase {
    const char* name;
    bool won;
    void (*onPause)(GameHarness&);
    // The level that plays when the ending has run out, 0 for the main menu.
    int nextLevel;
};

class EndingPlayTest : public testing::TestWithParam<EndingCase>
{
protected:
    GameHarness game{"WW2Menu", DemoCopy{1, RenderSize::Small}};
};

} // namespace

// Level 5 from the mission list, won by its typed word or lost, paused during its ending: a won mission stays
// won whatever the player looks at on the pause menu, and leaving or loading still end it as they do in play.
TEST_P(EndingPlayTest, ThePauseMenuDuringTheEndingLeadsWhereTheMissionEnded)
{
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    ASSERT_TRUE(MenuMoves::StartMission(game, 5));
    GameWW2* play = GameWW2::Current();
    game.Tap("Space");
    game.Frames(30);
    if (GetParam().won) {
        for (const char* letter : {"P", "L", "U", "M", "B", "E", "T"})
            game.Tap(letter);
    } else {
        // As the level's trigger areas send it.
        MessageServer* server = MessageServer::Instance();
        server->Send(MessageServer::BROADCAST, server->GetMessageId("mission failed"), nullptr);
    }
    ASSERT_GT(play->GetEndTimer(), 3.0f);
    game.Tap("Escape");
    ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_MAIN);
    ASSERT_NO_FATAL_FAILURE(GetParam().onPause(game));
    // The heap may give a new play state the old one's address: the start screen tells it.
    ASSERT_TRUE(MenuMoves::FramesUntil(
        game,
        [] {
            bool mainMenu =
                MenuMoves::Page() == GameWW2Menu::PAGE_MAIN && !MainProgram::Instance()->GetSuspendedState();
            return mainMenu || (GameWW2::Current() && GameWW2::Current()->IsAtStartScreen());
        },
        600));
    if (GetParam().nextLevel == 0) {
        EXPECT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_MAIN);
    } else {
        ASSERT_NE(GameWW2::Current(), nullptr) << "the main menu";
        EXPECT_EQ(GameWW2::Current()->GetLevelNumber(), GetParam().nextLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, EndingPlayTest,
                         testing::Values(EndingCase{"WonAndResumed", true, Resume, 6},
                                         EndingCase{"WonAndResumedAfterTheOptions", true, ResumeAfterTheOptions, 6},
                                         EndingCase{"WonAndResumedAfterALookAtTheLoadPage", true,
                                                    ResumeAfterALookAtTheLoadPage, 6},
                                         EndingCase{"WonAndLeft", true, Leave, 0},
                                         EndingCase{"WonAndTheAutosaveLoaded", true, LoadTheAutosave, 5},
                                         EndingCase{"LostAndResumed", false, Resume, 0}),
                         [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });
