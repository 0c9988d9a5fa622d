/*
 * Runs the menu as a state of the main program and checks how it starts, moves between pages and
 * ends. What the last state left in the options decides the first page; clicks, key taps and
 * pointer positions then lead on, and leaving writes the options back or hands over to a play
 * state that counts its starts. Most tests advance by frames of 0.1 s, so expected times follow
 * from frame counts. A menu can also be pushed over a running play state, and then it must leave
 * that state's resources alone.
 */
#include "engine/InputController.h"
#include "engine/MainProgram.h"
#include "engine/TextManager.h"
#include "platform/os/Cursor.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/TextDisplay.h"
#include "sound/SoundEngine.h"
#include "tests/game/MenuTest.h"
#include "tests/support/MenuItemText.h"

#include <fstream>

namespace
{

// Key codes for Tap. Up and Down step the selection, Space chooses the selected item.
constexpr int UP = 38;
constexpr int DOWN = 40;
constexpr int SPACE = 32;

// A menu entered on its own drops its texts on Exit, so the expected text has to be fetched while
// the menu is still there.
std::string Text(int id)
{
    return TextManager::Instance()->GetText(id, 0);
}

} // namespace

using GameWW2MenuTest = MenuTest;

TEST_F(GameWW2MenuTest, TheFirstPageFollowsWhatTheLastStateLeft)
{
    // The rows show the order of precedence. A savegame path wins over a first start, and a first
    // start wins over the result. Result 1 moves on one level, 3 to 4, and from level 10 to 11 it
    // leads to the victory page. Result 0 opens the main menu.
    const struct {
        const char* savegame;
        bool firstStart;
        int result;
        int level;
        int page;
        int levelAfter;
    } cases[] = {
        {"Savegames\\quicksave.txt", true, 1, 6, GameWW2Menu::PAGE_LEVEL, 6},
        {"", true, 1, 3, GameWW2Menu::PAGE_LOGOS, 3},
        {"", false, 1, 3, GameWW2Menu::PAGE_LEVEL, 4},
        {"", false, 1, 10, GameWW2Menu::PAGE_VICTORY, 11},
        {"", false, 0, 3, GameWW2Menu::PAGE_MAIN, 3},
    };
    for (const auto& entry : cases) {
        options->savegameToLoad = entry.savegame;
        options->firstStart = entry.firstStart;
        options->menuResult = entry.result;
        options->level = entry.level;
        Enter();
        EXPECT_EQ(Menu()->GetPage(), entry.page) << entry.level;
        EXPECT_EQ(options->level, entry.levelAfter);
        if (entry.page == GameWW2Menu::PAGE_LOGOS) {
            // Cleared on entry, so the logos come up once.
            EXPECT_FALSE(options->firstStart);
        }
        if (entry.page == GameWW2Menu::PAGE_LEVEL) {
            // Pictures are numbered from the level after the change: a finished level 3 shows 4 +
            // 3 = 7.
            EXPECT_EQ(Menu()->GetBackgroundIndex(), entry.levelAfter + 3);
        }
        // Each case needs a fresh entry, as the first page is settled there.
        MainProgram::Instance()->Exit();
    }
}

TEST_F(GameWW2MenuTest, TheMainMenuAndThePauseMenuOfferTheirItems)
{
    Enter();
    ASSERT_EQ(ItemCount(), 5);
    for (int item = 0; item < 5; item++) {
        EXPECT_EQ(ItemText(item), Text(1700 + item));
        // Items stand 65 apart, from 200 down to 200 + 65 * 4 = 460.
        EXPECT_EQ(Menu()->GetItems()[item].position.y, 200.0f + 65.0f * item);
    }
    // The quick-start word adds the mission list for the rest of the run.
    for (int letter : {'T', 'U', 'V', 'I', 'X'})
        Tap(letter);
    Frame();
    ASSERT_EQ(ItemCount(), 6);
    EXPECT_EQ(ItemText(5), "QUICK START");
    // The new item is last in the list but drawn on top, so items 0 to 4 keep their indexes and
    // their meaning.
    EXPECT_LT(Menu()->GetItems()[5].position.y, Menu()->GetItems()[0].position.y) << "above the main items";
    Click(5);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_MISSIONS);
    MainProgram::Instance()->Exit();

    // The quick-start word is still in force here, yet the pause menu keeps to its five items.
    EnterPushed();
    ASSERT_EQ(ItemCount(), 5);
    // Texts 1701 and 1702 are shared with the main menu; the other three belong to the pause menu.
    const int pauseTexts[] = {1705, 1701, 1706, 1702, 1707};
    for (int item = 0; item < 5; item++)
        EXPECT_EQ(ItemText(item), Text(pauseTexts[item]));
}

TEST_F(GameWW2MenuTest, ChoicesLeadToTheirPages)
{
    const struct {
        // For example {2, 3, 1, 4} goes through options, controls and the key list to the capture
        // page for row 4. The paths that end one page up go through the last page's back item.
        std::vector<int> path; // items chosen one after the other from the main menu
        int page;
    } cases[] = {
        {{0}, GameWW2Menu::PAGE_NEW_GAME},
        {{0, 3}, GameWW2Menu::PAGE_MAIN},
        {{1}, GameWW2Menu::PAGE_LOAD},
        {{1, 1}, GameWW2Menu::PAGE_MAIN},
        {{2}, GameWW2Menu::PAGE_OPTIONS},
        {{2, 0}, GameWW2Menu::PAGE_VOLUME},
        {{2, 0, 0}, GameWW2Menu::PAGE_OPTIONS},
        {{2, 1}, GameWW2Menu::PAGE_VIDEO_MODE},
        {{2, 2}, GameWW2Menu::PAGE_DETAIL},
        {{2, 2, 3}, GameWW2Menu::PAGE_OPTIONS},
        {{2, 3}, GameWW2Menu::PAGE_CONTROLS},
        {{2, 3, 0}, GameWW2Menu::PAGE_MOUSE},
        {{2, 3, 0, 1}, GameWW2Menu::PAGE_CONTROLS},
        {{2, 3, 1}, GameWW2Menu::PAGE_KEYS},
        {{2, 3, 1, 13}, GameWW2Menu::PAGE_CONTROLS},
        {{2, 3, 1, 4}, GameWW2Menu::PAGE_KEY_CAPTURE},
        {{2, 3, 2}, GameWW2Menu::PAGE_OPTIONS},
        {{2, 4}, GameWW2Menu::PAGE_MAIN},
        {{3}, GameWW2Menu::PAGE_CREDITS},
    };
    for (const auto& entry : cases) {
        // Each path starts from a newly entered main menu, so one case cannot lead the next
        // astray.
        Enter();
        for (int item : entry.path)
            Click(item);
        EXPECT_EQ(Menu()->GetPage(), entry.page) << entry.path.size() << " steps to page " << entry.page;
        MainProgram::Instance()->Exit();
    }
}

TEST_F(GameWW2MenuTest, ANewGameShowsTheLevelPictureAndStartsTheFirstMission)
{
    // Values that a new game has to replace: level 7 must become 1.
    options->level = 7;
    options->savegameToLoad = "Savegames\\autosave.txt";
    options->menuResult = 0;
    Enter();
    // A stored savegame goes straight to its level; here the path is emptied by choosing a new game.
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LEVEL);
    MainProgram::Instance()->Exit();
    options->savegameToLoad = "";
    Enter();
    // Item 0 opens the new game page, and item 1 there starts the game.
    Click(0);
    Click(1);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LEVEL);
    // Level 1 plus 3.
    EXPECT_EQ(Menu()->GetBackgroundIndex(), 4);
    EXPECT_EQ(options->level, 1);
    EXPECT_EQ(options->savegameToLoad, "");
    // Set to 1 so that the 0 below can only come from the menu's own hand-over to play.
    options->menuResult = 1;
    Frame();
    EXPECT_NE(dynamic_cast<PlayStandIn*>(Current()), nullptr);
    // Neither the first entry nor the choice of a new game started play; the single frame above
    // did.
    EXPECT_EQ(PlayStandIn::inits, 1);
    EXPECT_EQ(options->menuResult, 0);
    EXPECT_EQ(options->startHealth, 80.0f);
    EXPECT_FALSE(options->weaponAvailable[0]);
    // The menu's world is gone and the one before it is current again.
    EXPECT_EQ(RenderWare::Instance()->GetWorld(), nullptr);
}

TEST_F(GameWW2MenuTest, TheMissionListStartsTheChosenMission)
{
    // Sets what typing the quick-start word sets, before the menu builds its items.
    GameWW2Menu::quickStart = true;
    Enter();
    Click(5);
    // Ten missions and the back item, which is item 10.
    ASSERT_EQ(ItemCount(), 11);
    EXPECT_LT(Menu()->GetItems()[9].position.y, Menu()->GetItems()[10].position.y) << "above the back item";
    // The list counts from 0 and the levels from 1, so item 4 is level 5.
    Click(4);
    EXPECT_EQ(options->level, 5);
    EXPECT_TRUE(options->weaponAvailable[11]);
    EXPECT_FALSE(options->weaponAvailable[2]);
    Frame();
    EXPECT_NE(dynamic_cast<PlayStandIn*>(Current()), nullptr);
}

TEST_F(GameWW2MenuTest, ThePauseMenuResumesAndLeavesThroughItsResult)
{
    const struct {
        int item;
        // Item 0 resumes with result 0, and item 4 leaves the level with result 1.
        int result;
    } cases[] = {{0, 0}, {4, 1}};
    for (const auto& entry : cases) {
        GameWW2Menu::quickStart = true;
        EnterPushed();
        // Never the mission list over a running level.
        EXPECT_EQ(ItemCount(), 5);
        Click(entry.item);
        EXPECT_NE(dynamic_cast<PlayStandIn*>(Current()), nullptr);
        // The play state is current again and nothing is left waiting below it.
        EXPECT_EQ(MainProgram::Instance()->GetSuspendedState(), nullptr);
        EXPECT_EQ(options->menuResult, entry.result);
        // The play state's texts and fonts stay; the menu's mapper is gone.
        EXPECT_TRUE(TextManager::Instance()->HasText(1700, 0));
        TextDisplay::Instance()->SetFont("headline");
        // Selecting a font that is not loaded leaves a null font, so this shows that the headline
        // font is still there.
        EXPECT_NE(TextDisplay::Instance()->style.font, nullptr);
        MainProgram::Instance()->Exit();
    }
    // One start for each round of the loop. Returning from the menu continues the suspended state
    // and does not start it again.
    EXPECT_EQ(PlayStandIn::inits, 2);
}

TEST_F(GameWW2MenuTest, AMenuOfItsOwnReleasesItsTextsFontsAndMapperAndKeepsTheOptions)
{
    Enter();
    EXPECT_TRUE(TextManager::Instance()->HasText(1700, 0));
    EXPECT_NE(RenderWare::Instance()->GetWorld(), nullptr);
    // Asked for while the menu's mapper is there, this logs nothing. The same call after Exit logs
    // the missing mapping, so the log has to be checked between the two.
    InputController::Instance()->GetValue("menu drag");
    // Changed in memory only; Exit has to bring it into the file.
    options->invertMouse = true;
    MainProgram::Instance()->Exit();
    EXPECT_FALSE(Contains("have no mapping for menu drag"));
    InputController::Instance()->GetValue("menu drag");
    EXPECT_TRUE(Contains("have no mapping for menu drag"));
    EXPECT_FALSE(TextManager::Instance()->HasText(1700, 0));
    TextDisplay::Instance()->SetFont("headline");
    EXPECT_EQ(TextDisplay::Instance()->style.font, nullptr);
    EXPECT_EQ(RenderWare::Instance()->GetWorld(), nullptr);
    EXPECT_NE(ReadFile(directory / "options.txt").find("invertMouse 1"), std::string::npos);
}

TEST_F(GameWW2MenuTest, QuitSavesTheOptionsAndStopsTheUpdates)
{
    Enter();
    Click(4);
    // Read before any Exit, so the choice of the quit item itself has saved the options.
    EXPECT_NE(ReadFile(directory / "options.txt").find("sfx volume"), std::string::npos);
    // False tells the caller to stop.
    EXPECT_FALSE(Menu()->Update(0.1f));
}

TEST_F(GameWW2MenuTest, TheLogosPlayInTurnAndTheThirdWaitsForAChoice)
{
    options->firstStart = true;
    Enter();
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LOGOS);
    // ShowCursor changes a counter and returns the new value, so the call and its opposite read
    // the counter without changing it.
    int cursor = ShowCursor(false);
    ShowCursor(true);
    // At dt 0.1 a logo lasts until its timer passes 3.3 s: 34 frames.
    for (int frame = 0; frame < 33; frame++)
        Frame();
    EXPECT_EQ(Menu()->GetLogoIndex(), 0);
    Frame();
    EXPECT_EQ(Menu()->GetLogoIndex(), 1);
    // The timer starts from exactly zero for the next logo, and what it ran past 3.3 s is not
    // carried over.
    EXPECT_EQ(Menu()->GetLogoTimer(), 0.0f);
    for (int frame = 0; frame < 34; frame++)
        Frame();
    EXPECT_EQ(Menu()->GetLogoIndex(), 2);
    for (int frame = 0; frame < 25; frame++)
        Frame();
    EXPECT_TRUE(Menu()->IsWaitingForConfirmation());
    for (int frame = 0; frame < 50; frame++)
        Frame();
    // While the menu waits, the logo's timer stands still at 2.4 s and just the pulse goes on,
    // here for more than the 4 s asked for below.
    EXPECT_FLOAT_EQ(Menu()->GetLogoTimer(), 2.4f);
    EXPECT_GT(Menu()->GetPulseTime(), 4.0f);
    Tap(SPACE);
    EXPECT_FALSE(Menu()->IsWaitingForConfirmation());
    // About 0.9 s of the third logo's 3.3 s are left, which ten frames and those of the tap cover.
    for (int frame = 0; frame < 10; frame++)
        Frame();
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_MAIN);
    // One higher than during the logos: the pointer was hidden for them and is shown again for the
    // main menu.
    EXPECT_EQ(ShowCursor(false), cursor + 1);
    ShowCursor(true);
    // The main menu fades in from black over half a second.
    EXPECT_LT(Menu()->GetLogoTimer(), 1.0f);
    for (int frame = 0; frame < 10; frame++)
        Frame();
    EXPECT_GE(Menu()->GetLogoTimer(), 1.0f);
}

TEST_F(GameWW2MenuTest, TheScrollerRunsItsLinesUpAndReturnsToTheMainMenu)
{
    // Winning level 10 is what leads to the victory page.
    options->menuResult = 1;
    options->level = 10;
    Enter();
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_VICTORY);
    // Three lines, the second of two rows, 30 a second: each line follows the last row of the one before at
    // the line spacing, and the page ends once the last line has left the window at its top (150), only then,
    // also when no frame is drawn.
    std::ofstream(directory / "scroller.csv") << "999;one\r\n999;two<br>rows\r\n999;three\r\n";
    // The table is replaced while the page is open, so the layout has to take its lines from the
    // texts as they are now. One id holds the three lines, and <br> splits the second into two
    // rows.
    TextManager::Instance()->Clear();
    ASSERT_TRUE(TextManager::Instance()->Load("scroller.csv"));
    float lastBottom = 0.0f;
    // The limit of 400 frames, 40 s, ends the test if the page never does.
    for (int frame = 0; frame < 400 && Menu()->GetPage() == GameWW2Menu::PAGE_VICTORY; frame++) {
        std::vector<GameWW2Menu::ScrollerLine> lines = Menu()->LayOutScroller();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_FLOAT_EQ(lines[1].y - lines[0].y, 50.0f);
        EXPECT_GT(lines[2].y - lines[1].y, 90.0f) << "the second row's height further";
        // Taken before the frame, so after the loop it holds the last layout made while the page
        // was still open.
        lastBottom = lines[2].y + lines[2].height;
        // The 0 leaves out the drawing; the update alone has to move the lines.
        Frame(0.1f, 0);
    }
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_MAIN);
    // The lines move 30 * 0.1 = 3 units a frame, which is the tolerance on both sides of 150.
    EXPECT_GE(lastBottom, 150.0f - 3.0f) << "the frame before the end showed the last line";
    EXPECT_LT(lastBottom, 150.0f + 3.0f);

    MainProgram::Instance()->Exit();
    Enter();
    Click(3);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_CREDITS);
    Frame();
    // Space ends the credits early, without waiting for the last line.
    Tap(SPACE);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_MAIN);
}

TEST_F(GameWW2MenuTest, ThePointerSelectsTheItemUnderItsHitBox)
{
    Enter();
    Frame();
    for (int item = 0; item < 5; item++) {
        Point(item);
        Frame();
        EXPECT_EQ(Menu()->GetSelection(), item);
    }
    // The hit box is the middle 60 % of the text's height.
    TextDisplay* display = TextDisplay::Instance();
    // The text is measured with the font and alignment the items are drawn with. The alignment is
    // set back by hand after PopState.
    display->PushState();
    display->SetFont("headline");
    display->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    Rect text = display->GetTextRect(ItemText(2).c_str());
    display->PopState();
    display->horizontalAlignment = 0;
    // Item 2 stands at 200 + 65 * 2 = 330. The box leaves out a fifth of the height at top and
    // bottom: for a text 40 high it runs from 8 to 32.
    float top = text.y + 0.2f * text.height + 330.0f;
    float bottom = top + 0.6f * text.height;
    const struct {
        float x, y;
        int selection;
    } probes[] = {
        {text.x + 1.0f, top + 1.0f, 2},  {text.x + text.width - 1.0f, bottom - 1.0f, 2},
        {text.x + 1.0f, top - 1.0f, -1}, {text.x + 1.0f, bottom + 1.0f, -1},
        {text.x - 1.0f, top + 1.0f, -1}, {text.x + text.width + 1.0f, top + 1.0f, -1},
    };
    for (const auto& probe : probes) {
        mouse->Set(int(probe.x), int(probe.y), 0);
        Frame();
        EXPECT_EQ(Menu()->GetSelection(), probe.selection) << probe.x << ", " << probe.y;
    }
}

// A screen of another size is hit-tested at its own scale in the next update, drawn or not.
TEST_F(GameWW2MenuTest, TheUpdateHitTestsAtTheScaleOfTheScreenItHasNow)
{
    Enter();
    Frame();
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    ASSERT_NE(camera, nullptr);
    int width = int(camera->GetWidth());
    int height = int(camera->GetHeight());
    camera->SetRasterSize(width / 2, height / 2);
    // Not drawn, so the update cannot rely on a scale left by an earlier drawing.
    Frame(0.1f, 0);
    // The texts at the half size, placed at half the design's positions.
    for (int item = 0; item < 5; item++) {
        const MenuItem& entry = Menu()->GetItems()[item];
        Rect text = MenuItemText(entry);
        // The measured rectangle is at the half size already, while the item's position is still
        // in design units and is halved here: item 2 moves from 330 to 165. The pointer goes to
        // the middle of the text.
        mouse->Set(int(text.x + 0.5f * entry.position.x + 0.5f * text.width),
                   int(text.y + 0.5f * entry.position.y + 0.5f * text.height), 0);
        Frame(0.1f, 0);
        EXPECT_EQ(Menu()->GetSelection(), item);
    }
    camera->SetRasterSize(width, height);
    Frame();
}

TEST_F(GameWW2MenuTest, MovingOntoANewItemPlaysTheHoverSoundOnce)
{
    SoundEngine* sound = SoundEngine::Instance();
    sound->SetEnabled(true);
    Enter();
    // The music voice; a click or hover voice lasts until the next update, as no sample is loaded.
    Point(0);
    Frame();
    // The count with the pointer on item 0, against which the later ones are compared.
    int base = sound->GetVoiceCount();
    Point(1);
    Frame();
    EXPECT_EQ(sound->GetVoiceCount(), base + 1);
    // Staying on the same item plays nothing new, and the hover voice has ended.
    Frame();
    EXPECT_EQ(sound->GetVoiceCount(), base);
    // Leaving for an empty spot is silent, but coming back to item 1 counts as new and plays
    // again.
    mouse->Set(5, 5, 0);
    Frame();
    EXPECT_EQ(sound->GetVoiceCount(), base);
    Point(1);
    Frame();
    EXPECT_EQ(sound->GetVoiceCount(), base + 1);
    MainProgram::Instance()->Exit();
    sound->SetEnabled(false);
}

TEST_F(GameWW2MenuTest, TheArrowKeysStepOverItemsThatCannotBeChosen)
{
    Enter();
    // A spot without items, so the selection starts out empty.
    mouse->Set(5, 5, 0);
    Frame();
    ASSERT_EQ(Menu()->GetSelection(), -1);
    Tap(DOWN);
    EXPECT_EQ(Menu()->GetSelection(), 0);
    // The pulse restarts with the step, two frames of 0.1 s ago.
    EXPECT_FLOAT_EQ(Menu()->GetPulseTime(), 0.2f);
    // From item 0 a step up wraps to the last item.
    Tap(UP);
    EXPECT_EQ(Menu()->GetSelection(), 4);
    // A still pointer leaves the stepped selection, and Space chooses it.
    Tap(UP);
    Tap(UP);
    Frame();
    EXPECT_EQ(Menu()->GetSelection(), 2);
    Tap(SPACE);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_OPTIONS);
    // On the new page a step up starts from the end too, and item 4 is the way back.
    Tap(UP);
    EXPECT_EQ(Menu()->GetSelection(), 4);
    Tap(SPACE);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_MAIN);
    // Moving the pointer gives the selection back to it.
    mouse->Set(6, 6, 0);
    Tap(DOWN);
    EXPECT_EQ(Menu()->GetSelection(), -1);

    // The key page: the key texts beside the labels are never stepped onto.
    Click(2);
    Click(3);
    Click(1);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_KEYS);
    // The list ends with key texts at 14 to 26, so the step up passes over them to the back item
    // at 13, and the step down from there passes over them to 0.
    Tap(UP);
    EXPECT_EQ(Menu()->GetSelection(), 13);
    Tap(DOWN);
    EXPECT_EQ(Menu()->GetSelection(), 0);
}
