/*
 * Walks through the menu's load, save, level, option and key pages with simulated clicks, key taps
 * and mouse positions, and checks the items they list and what they leave in the options, the key
 * bindings and the log. The savegame tests work on slot files that are on disk before a menu is
 * entered, and the video mode test on a mode list set up the same way. A test enters the menu,
 * reaches its page by clicking item indexes one after the other, and then compares the state.
 * Those indexes are positions in the current page's list, so reordering a page breaks the paths
 * that lead through it.
 */
#include "engine/MainProgram.h"
#include "engine/TextManager.h"
#include "platform/gfx/Image.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/Texture.h"
#include "tests/game/MenuTest.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace
{

// Key codes as Tap and KeyDown take them. The bindings hold the same numbers, so a stored 32 is
// Space.
constexpr int SPACE = 32;
constexpr int DOWN = 40;

std::string Text(int id)
{
    // Expected labels come from the loaded table, so new wording breaks no test. The lookup needs
    // the menu's texts and belongs between Enter and Exit.
    return TextManager::Instance()->GetText(id, 0);
}

// A savegame's header (a separator, the play time and the level) and a block of level logic.
std::string SavegameText(const std::string& level)
{
    return "# ------------------------------------------------\n"
           "Savegame 0:12:34\n" +
           level +
           "\n\n# ------------------------------------------------\nOBJECT START\nclass type: \"class WW2Level5\"\n"
           "[WW2Level5] \"LevelLogic\"\n{\n    \"waypoint\" 3\n}\n\n";
}

void WriteSavegame(const std::filesystem::path& path, const std::string& level)
{
    std::ofstream(path) << SavegameText(level);
}

// Fills the savegame folder with one file for each kind of slot the scan has to tell apart: good
// ones, one without a mission, and two damaged ones. Numbers 3, 5, 6 and 7 stay free, for the
// empty slots and for tests that put something else there.
class SavegamePagesTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be asked for here before the folder is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        std::filesystem::path folder = directory / "Savegames";
        std::filesystem::create_directory(folder);
        WriteSavegame(folder / "autosave.txt", "level: 3");
        WriteSavegame(folder / "quicksave.txt", "level: 5");
        // Only the quicksave gets a picture of its own; the other existing slots have to fall back
        // to the default one.
        std::unique_ptr<gfx::Image> picture(gfx::Image::Create(320, 240, 32));
        ASSERT_TRUE(picture->Write((folder / "quicksave.bmp").c_str()));
        WriteSavegame(folder / "savegame01.txt", "level: 0");
        // Level 40 is no mission. The scan keeps the slot but reports level 0 for it.
        WriteSavegame(folder / "savegame02.txt", "level: 40");
        // Damaged from the first byte on, with no header to read, while savegame08 below has a
        // good header and breaks off later.
        std::ofstream(folder / "savegame04.txt") << std::string(500, '\x01');
        std::string truncated = SavegameText("level: 5");
        // Without its last four characters the text ends right after the waypoint entry, inside
        // the block.
        std::ofstream(folder / "savegame08.txt") << truncated.substr(0, truncated.size() - 4);
    }

    // The load page from the main menu.
    void OpenLoadPage()
    {
        Enter();
        // Item 1 of the main menu is the load page. A failed assertion here ends only this helper,
        // not the test that called it.
        Click(1);
        ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LOAD);
    }
};

} // namespace

TEST_F(SavegamePagesTest, TheScanReadsEachSlotsHeaderAndThumbnail)
{
    OpenLoadPage();
    // One row for each slot, in slot order: autosave, quicksave, then the numbered files, so
    // savegame01 is slot 2 and savegame08 is slot 9. An empty label stands for text 1762, the name
    // of a free slot.
    const struct {
        bool exists;
        const char* label;
        int level;
        const char* info;
        const char* thumbnail;
    } slots[] = {
        {true, "Autosave", 3, "Savegame 0:12:34", "game\\Menu\\defaultLoading.bmp"},
        {true, "Quicksave", 5, "Savegame 0:12:34", "Savegames\\quicksave.bmp"},
        {true, "Saved Game 1", 0, "Savegame 0:12:34", "game\\Menu\\defaultLoading.bmp"},
        {true, "Saved Game 2", 0, "Savegame 0:12:34", "game\\Menu\\defaultLoading.bmp"},
        {false, "", 0, "", nullptr},
        {true, "Saved Game 4", 0, "Damaged savegame", "game\\Menu\\defaultLoading.bmp"},
        {false, "", 0, "", nullptr},
        {false, "", 0, "", nullptr},
        {false, "", 0, "", nullptr},
        {true, "Saved Game 8", 0, "Damaged savegame", "game\\Menu\\defaultLoading.bmp"},
    };
    for (int slot = 0; slot < int(std::size(slots)); slot++) {
        const SavegameSlot& scanned = Menu()->GetSlot(slot);
        EXPECT_EQ(scanned.exists, slots[slot].exists) << slot;
        std::string label = *slots[slot].label ? slots[slot].label : Text(1762);
        EXPECT_EQ(scanned.label, label) << slot;
        EXPECT_EQ(scanned.level, slots[slot].level) << slot;
        // Both expected texts, "Savegame 0:12:34" and "Damaged savegame", are 16 characters long,
        // so whatever follows them in the info is not compared. A free slot's empty info stays
        // empty.
        EXPECT_EQ(scanned.info.substr(0, 16), slots[slot].info) << slot;
        if (slots[slot].thumbnail) {
            // Asserted, as the next line goes through the pointer.
            ASSERT_NE(scanned.thumbnail, nullptr) << slot;
            EXPECT_EQ(scanned.thumbnail->GetFileName(), slots[slot].thumbnail);
        } else {
            EXPECT_EQ(scanned.thumbnail, nullptr) << slot;
        }
    }
    EXPECT_EQ(Menu()->GetSlot(9).fileName, "savegame08");
    EXPECT_TRUE(Contains("savegame02.txt names level 40, which is no mission"));
    EXPECT_TRUE(Contains("SavegameSlot: Savegames\\savegame08.txt is damaged (line 10 ends inside a block)"));

    // The existing slots are listed in slot order below the two fixed items, in the right half of the panel.
    ASSERT_EQ(ItemCount(), 8);
    EXPECT_EQ(ItemText(0), Text(1760));
    EXPECT_EQ(ItemText(1), Text(1300));
    const char* listed[] = {"Autosave", "Quicksave", "Saved Game 1", "Saved Game 2", "Saved Game 4", "Saved Game 8"};
    for (int n = 0; n < 6; n++) {
        const MenuItem& item = Menu()->GetItems()[2 + n];
        EXPECT_EQ(item.text, listed[n]);
        EXPECT_EQ(item.position.x, 410.0f);
        // Rows are 35 apart: the first slot stands at 75 and the sixth at 75 + 35 * 5 = 250.
        EXPECT_EQ(item.position.y, 75.0f + 35.0f * n);
        EXPECT_EQ(item.scale, 0.65f);
        EXPECT_EQ(item.alignment, 0);
    }
    // An item's value is its slot, not its place in the list. Item 6 is Saved Game 4, which is
    // slot 5, because the free slot 4 before it is not listed.
    EXPECT_EQ(Menu()->GetItems()[6].value, 5);
}

// Something in a slot's place that is no readable file (a directory, a link loop, a FIFO, a link to nowhere)
// leaves the slot empty with one warning that names it.
TEST_F(SavegamePagesTest, ASlotWhoseFileCannotBeReadIsEmptyWithAWarning)
{
    std::filesystem::path folder = directory / "Savegames";
    std::filesystem::create_directory(folder / "savegame03.txt");
    // The link names itself, so following it never ends and opening it fails.
    std::filesystem::create_symlink("savegame05.txt", folder / "savegame05.txt");
    // Opening a FIFO for reading normally waits for a writer. None comes here, so a scan that
    // simply opened the file would hang the test.
    ASSERT_EQ(mkfifo((folder / "savegame06.txt").c_str(), 0644), 0);
    std::filesystem::create_symlink("gone/savegame.txt", folder / "savegame07.txt");
    OpenLoadPage();
    const struct {
        int slot;
        const char* line;
    } cases[] = {
        {4, "SavegameSlot: Savegames\\savegame03.txt is there but cannot be read (Is a directory)"},
        {6, "SavegameSlot: Savegames\\savegame05.txt is there but cannot be read (Too many levels of symbolic links)"},
        {7, "SavegameSlot: Savegames\\savegame06.txt is there but cannot be read (Invalid argument)"},
        {8, "SavegameSlot: Savegames\\savegame07.txt is there but cannot be read (No such file or directory)"},
    };
    // Read once, after the scan, so that the cases below search the same text.
    std::string log = ReadLog();
    for (const auto& c : cases) {
        EXPECT_FALSE(Menu()->GetSlot(c.slot).exists) << c.slot;
        size_t at = log.find(c.line);
        EXPECT_NE(at, std::string::npos) << c.line << "\n" << log;
        // Searching on from the next character finds a second warning. If the first search found
        // nothing, at + 1 wraps to 0 and this one finds nothing either, so a missing line fails
        // just the check before.
        EXPECT_EQ(log.find(c.line, at + 1), std::string::npos) << c.line;
    }
}

TEST_F(SavegamePagesTest, TheLoadPageStartsTheChosenSlotOnceOneIsChosen)
{
    OpenLoadPage();
    // Blocked until a slot is chosen.
    Point(0);
    Frame();
    EXPECT_EQ(Menu()->GetSelection(), GameWW2Menu::BLOCKED);
    Click(0);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LOAD);
    // A slot that names no mission, or is damaged, is listed but does not start.
    for (int damaged : {5, 7}) {
        Click(damaged);
        EXPECT_EQ(Menu()->GetChosenIndex(), damaged);
        Click(0);
        EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LOAD);
        EXPECT_EQ(Menu()->GetSelection(), GameWW2Menu::BLOCKED);
    }

    // Item 3 is the quicksave, whose header names level 5.
    Click(3);
    EXPECT_EQ(Menu()->GetChosenIndex(), 3);
    Click(0);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LEVEL);
    EXPECT_EQ(options->level, 5);
    EXPECT_EQ(options->savegameToLoad, "Savegames\\quicksave.txt");
    EXPECT_TRUE(options->weaponAvailable[1]);
    // The level page stands for one frame before play takes over.
    Frame();
    EXPECT_NE(dynamic_cast<PlayStandIn*>(Current()), nullptr);
}

TEST_F(SavegamePagesTest, ThePauseMenusLoadAndSavePagesReportTheirChoice)
{
    // The menu is pushed over a play state, so confirming a slot leads back to that state with a
    // result in the options: 3 for load, 2 for save.
    EnterPushed();
    Click(1);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LOAD);
    ASSERT_EQ(ItemCount(), 8);
    // Item 2 is the autosave, slot 0, with level 3. Item 0 confirms the choice.
    Click(2);
    Click(0);
    EXPECT_NE(dynamic_cast<PlayStandIn*>(Current()), nullptr);
    EXPECT_EQ(options->menuResult, 3);
    EXPECT_EQ(options->level, 3);
    EXPECT_EQ(options->savegameToLoad, "Savegames\\autosave.txt");
    MainProgram::Instance()->Exit();
    // The play state reads and forgets the path when it starts again.
    options->savegameToLoad = "";

    EnterPushed();
    Click(2);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_SAVE);
    // Two fixed items and slots 2 to 9. The autosave and the quicksave are not offered for saving,
    // and free slots are listed here, unlike on the load page, so item index and slot are the same
    // number.
    ASSERT_EQ(ItemCount(), 10);
    EXPECT_EQ(ItemText(0), Text(1761));
    for (int slot = 2; slot < SavegameSlot::COUNT; slot++)
        EXPECT_EQ(Menu()->GetItems()[slot].value, slot);
    EXPECT_EQ(ItemText(4), Text(1762));
    // The confirming item's text depends on the chosen slot: a free one such as slot 4 keeps text
    // 1761, an existing one such as slot 2 changes it to 1763.
    Click(4);
    EXPECT_EQ(ItemText(0), Text(1761));
    Click(2);
    EXPECT_EQ(ItemText(0), Text(1763));
    Click(0);
    EXPECT_NE(dynamic_cast<PlayStandIn*>(Current()), nullptr);
    EXPECT_EQ(options->menuResult, 2);
    // Saving hands over the bare slot name, while loading hands over a path with folder and
    // extension.
    EXPECT_EQ(options->savegameSlotName, "savegame01");
}

TEST_F(SavegamePagesTest, AnEmptySavegameFolderListsOnlyTheFixedItems)
{
    std::filesystem::remove_all(directory / "Savegames");
    OpenLoadPage();
    EXPECT_EQ(ItemCount(), 2);
    // Nothing to load, no load item drawn: the pointer where it stands selects nothing.
    EXPECT_EQ(ItemText(0), "");
    Point(0);
    Frame();
    EXPECT_EQ(Menu()->GetSelection(), GameWW2Menu::NO_SELECTION);
    // Stepping passes over the blocked item.
    Tap(DOWN);
    // With two items and the first one blocked, a step down lands on 1, and the next one wraps
    // past 0 and lands on 1 again.
    EXPECT_EQ(Menu()->GetSelection(), 1);
    Tap(DOWN);
    EXPECT_EQ(Menu()->GetSelection(), 1);
}

TEST_F(SavegamePagesTest, TheLevelPageOfASavegameOutsideTheMissionsShowsNoPicture)
{
    // A path in the options makes the menu open on the level page, which is how level 40 gets
    // there without the load page's block.
    options->savegameToLoad = "Savegames\\savegame02.txt";
    options->level = 40;
    Enter();
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_LEVEL);
    // The background's index is the level plus 3, here 40 + 3.
    EXPECT_EQ(Menu()->GetBackgroundIndex(), 43);
    EXPECT_TRUE(Menu()->Render());
    // An index below zero is tried as well. Neither it nor the missing picture raises a message
    // box: the single box below names the level that could not be started.
    Menu()->LoadBackground(-9);
    Frame();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "InitGameLevel illegal level 40\n");
}

using OptionPagesTest = MenuTest;

TEST_F(OptionPagesTest, DetailMouseAndVolumesChangeTheOptions)
{
    Enter();
    Click(2);
    Click(2);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_DETAIL);
    EXPECT_EQ(Menu()->GetChosenIndex(), 2);
    Click(0);
    EXPECT_EQ(options->quality, 0);
    EXPECT_EQ(Menu()->GetChosenIndex(), 0);
    // Back to the options, on to the controls and from there to the mouse page.
    Click(3);
    Click(3);
    Click(0);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_MOUSE);
    EXPECT_EQ(ItemText(0), Text(1170));
    Click(0);
    EXPECT_TRUE(options->invertMouse);
    EXPECT_EQ(ItemText(0), Text(1171));
    Click(1);
    Click(2);
    Click(0);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_VOLUME);

    // At 800 x 600 a slider reads (x - 216) / 336 while the left button drags inside it.
    const struct {
        int x, y;
        float effects, music;
    } drags[] = {
        {216, 200, 0.0f, 0.5f}, {552, 210, 1.0f, 0.5f}, {384, 360, 1.0f, 0.5f}, {300, 191, 1.0f, 0.5f},
        {591, 223, 1.0f, 0.5f}, {210, 200, 0.0f, 0.5f}, {384, 342, 0.0f, 0.5f}, {300, 373, 0.0f, 0.25f},
    };
    for (const auto& drag : drags) {
        mouse->Set(drag.x, drag.y, MouseInput::BUTTON_LEFT);
        Frame();
        EXPECT_FLOAT_EQ(options->sfxVolume, drag.effects) << drag.x << ", " << drag.y;
        EXPECT_FLOAT_EQ(options->musicVolume, drag.music) << drag.x << ", " << drag.y;
    }
    // Without the button nothing moves.
    mouse->Set(552, 360, 0);
    Frame();
    EXPECT_FLOAT_EQ(options->musicVolume, 0.25f);
    // The options are written on leaving the menu, so the file is read after this.
    MainProgram::Instance()->Exit();
    std::string saved = ReadFile(directory / "options.txt");
    EXPECT_NE(saved.find("quality 0"), std::string::npos);
    EXPECT_NE(saved.find("invertMouse 1"), std::string::npos);
    EXPECT_NE(saved.find("music volume 0.25"), std::string::npos);
}

TEST_F(OptionPagesTest, TheKeyNamesAndTheBindingTexts)
{
    Enter();
    GameWW2Menu* menu = Menu();
    // Code 0 is no key and has no name. Letters and digits stand in brackets, keys with a text of
    // their own use it, and others show their number. Negative codes are mouse input: the capture
    // test gets -1 from the left button and -4 from the wheel.
    const struct {
        int code;
        std::string name;
    } names[] = {
        {0, ""},          {'A', "(A)"},     {'7', "(7)"},     {32, Text(1451)}, {-1, Text(1452)},    {-2, Text(1453)},
        {-3, Text(1454)}, {-4, Text(1455)}, {38, Text(1456)}, {40, Text(1457)}, {37, Text(1458)},    {39, Text(1459)},
        {17, Text(1460)}, {16, Text(1461)}, {36, Text(1462)}, {35, Text(1463)}, {33, Text(1464)},    {34, Text(1465)},
        {45, Text(1466)}, {46, Text(1467)}, {13, Text(1468)}, {8, Text(1469)},  {112, "(code 112)"}, {27, "(code 27)"},
    };
    for (const auto& entry : names)
        EXPECT_EQ(menu->KeyName(entry.code), entry.name) << entry.code;

    keyBindings[0][0] = 38;
    keyBindings[0][1] = 69;
    keyBindings[1][0] = 0;
    keyBindings[1][1] = 0;
    keyBindings[2][0] = -1;
    keyBindings[2][1] = 0;
    keyBindings[3][0] = 0;
    keyBindings[3][1] = 'F';
    // Two bound keys are joined by a comma, and a row without keys shows text 1450. In the last
    // row the first place is empty but the comma still stands, so the text begins with a blank.
    EXPECT_EQ(menu->BindingText(0), Text(1456) + " , (E)");
    EXPECT_EQ(menu->BindingText(1), Text(1450));
    EXPECT_EQ(menu->BindingText(2), Text(1452));
    EXPECT_EQ(menu->BindingText(3), " , (F)");
}

TEST_F(OptionPagesTest, AssigningAKeyFollowsItsFiveRules)
{
    Enter();
    const struct {
        int first, second, code;
        int newFirst, newSecond;
    } cases[] = {
        {69, 38, 69, 38, 0},                       // a bound first key again removes it, the second moves up
        {69, 38, 38, 69, 0},                       // a bound second key again removes it
        {0, 0, 74, 74, 0},                         // the first free place
        {69, 0, 74, 69, 74}, {69, 38, 74, 38, 74}, // both taken: the older one goes
    };
    // Picks the row that AssignKey changes, without going through the capture page.
    Menu()->SetEditedBinding(4);
    for (const auto& entry : cases) {
        keyBindings[4][0] = entry.first;
        keyBindings[4][1] = entry.second;
        // The first place holds the older key. With 69 and 38 bound, 74 pushes 69 out, 38 moves to
        // the first place and 74 takes the second.
        Menu()->AssignKey(entry.code);
        EXPECT_EQ(keyBindings[4][0], entry.newFirst) << entry.first << " " << entry.second << " " << entry.code;
        EXPECT_EQ(keyBindings[4][1], entry.newSecond) << entry.first << " " << entry.second << " " << entry.code;
    }
}

TEST_F(OptionPagesTest, TheCapturePageBindsOnlyWhatIsPressedWhileItShows)
{
    Enter();
    Click(2);
    Click(3);
    Click(1);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_KEYS);
    // Thirteen labels, the back item at 13, and thirteen key texts from 14 on: the text for label
    // 4 is item 14 + 4 = 18.
    ASSERT_EQ(ItemCount(), 27);
    EXPECT_EQ(ItemText(4), Text(1404));
    EXPECT_EQ(ItemText(18), Menu()->BindingText(4));
    EXPECT_TRUE(Menu()->GetItems()[18].notSelectable);
    EXPECT_EQ(Menu()->GetItems()[18].alignment, 1);
    // Jump chosen with Space: its release on the capture page binds nothing.
    mouse->Set(5, 5, 0);
    Frame();
    // The first step goes from no selection to item 0, so the fifth reaches item 4.
    for (int step = 0; step < 5; step++)
        Tap(DOWN);
    ASSERT_EQ(Menu()->GetSelection(), 4);
    keyboard->KeyDown(SPACE);
    Frame();
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_KEY_CAPTURE);
    EXPECT_EQ(Menu()->GetSelection(), -1);
    keyboard->KeyUp(SPACE);
    Frame();
    // Space was this row's first key already. Had its release been taken as a new press, the rule
    // for a key bound twice would have removed it.
    EXPECT_EQ(keyBindings[4][0], 32);
    EXPECT_EQ(keyBindings[4][1], 0);
    Tap('J');
    EXPECT_EQ(keyBindings[4][1], 'J');
    // Both places are taken by Space and J, so the wheel's -4 drops Space.
    mouse->SetWheel(-1);
    Frame();
    EXPECT_EQ(keyBindings[4][0], 'J');
    EXPECT_EQ(keyBindings[4][1], -4);
    // A click on the back item returns without binding; elsewhere it binds the left button.
    Click(0);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_KEYS);
    EXPECT_EQ(keyBindings[4][1], -4);
    Click(4);
    mouse->Set(5, 5, 0);
    Frame();
    mouse->Set(5, 5, MouseInput::BUTTON_LEFT);
    Frame();
    mouse->Set(5, 5, 0);
    EXPECT_EQ(keyBindings[4][0], -4);
    // Exactly one press was bound. A second -1, say from the click that opened the page, would
    // have removed the first one again.
    EXPECT_EQ(keyBindings[4][1], -1);
    // Stepping onto the back item stops the capture, and Space then goes back.
    Tap(DOWN);
    EXPECT_EQ(Menu()->GetSelection(), 0);
    Tap(SPACE);
    EXPECT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_KEYS);
    EXPECT_EQ(keyBindings[4][1], -1);
}

class VideoModePageTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // Mode 0 is the desktop; 640 x 480 twice at 32 bits (the first wins) over a 16-bit one; 1024 x 768 only
        // windowed; no 1280 x 1024 or 1600 x 1200.
        modes = {{800, 600, 32, 0, 60, 3}, {640, 480, 16, 1, 60, 1},  {640, 480, 32, 1, 60, 3},
                 {640, 480, 32, 1, 75, 3}, {1024, 768, 32, 0, 60, 3}, {800, 600, 16, 1, 60, 1},
                 {800, 600, 32, 1, 60, 3}};
        // The mode list is in place before the base set-up runs.
        MenuTest::SetUp();
    }
};

TEST_F(VideoModePageTest, TheListHoldsTheDeepestFullScreenModeOfEachSize)
{
    Enter();
    // These are indexes into the mode list. Mode 1 loses to 2 by its depth, mode 3 comes after 2
    // at the same depth, modes 0 and 4 are windowed, and 5 loses to 6.
    EXPECT_EQ(Menu()->GetVideoModes(), (std::vector<int>{2, 6}));
    Click(2);
    Click(1);
    ASSERT_EQ(Menu()->GetPage(), GameWW2Menu::PAGE_VIDEO_MODE);
    ASSERT_EQ(ItemCount(), 3);
    EXPECT_EQ(ItemText(0), "640 x 480");
    EXPECT_EQ(ItemText(1), "800 x 600");
    EXPECT_EQ(Menu()->GetItems()[1].position.y, 200.0f);
    // The mark starts on 800 x 600 and follows the click to the other size.
    EXPECT_EQ(Menu()->GetChosenIndex(), 1);
    Click(0);
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    EXPECT_EQ(camera->GetWidth(), 640.0f);
    EXPECT_EQ(camera->GetHeight(), 480.0f);
    // The option names the size as start-up counts them.
    EXPECT_EQ(options->videoMode, 0);
    EXPECT_EQ(Menu()->GetChosenIndex(), 0);
}
