// A level designer's session in the editor: what must never lose or damage their work, and where their
// clicks and keys must go. Every step goes through the program's own windows with synthetic input only.
#include "editor/ControlPanel.h"
#include "editor/HelpDialog.h"
#include "editor/InputDialog.h"
#include "editor/MainFrame.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/Cast.h"
#include "engine/Globals.h"
#include "engine/RenderObject.h"
#include "engine/RenderWindow.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/GunWeapon.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/PlayerWeapon.h"
#include "platform/app/Controls.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/ModalLoop.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/EditorPlay.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

class EditorDesignerTest : public EditorPlay
{
protected:
    // The browser, and the settings of the barrier beside it, clear of the browser; null when either fails.
    CInputDialog* OpenBarrierSettings()
    {
        if (!OpenBrowser())
            return nullptr;
        Click(BrowserRow("Barrier_1"), 2);
        if (browser->GetSettingsDialogs().size() != 1)
            return nullptr;
        CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
        dialog->SetWindowPos(420, 60, 0, 0, WND_NOSIZE);
        Frames(2);
        return dialog;
    }
};

// The tank level, whose player dies early when the level runs.
class EditorDesignerTankTest : public EditorPlay
{
protected:
    EditorDesignerTankTest() : EditorPlay(4) {}
};

const char* const SEPARATOR_LINE = "# ------------------------------------------------";

// The level settings' blocks: each from its separator line to the next.
std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(SEPARATOR_LINE, 0) == 0)
            blocks.emplace_back();
        if (!blocks.empty())
            blocks.back() += line + "\n";
    }
    return blocks;
}

// Loading the settings puts the player back at its start: the player's running place in its listing is the
// one line of a block that a Load may change.
std::string WithoutPlayersPlace(std::string block)
{
    if (block.rfind(std::string(SEPARATOR_LINE) + " Player Control\n", 0) != 0)
        return block;
    size_t at = block.find("\n    \"Position\" ");
    if (at != std::string::npos)
        block.erase(at, block.find('\n', at + 1) - at);
    return block;
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

int Rounds()
{
    PlayerWeapon* weapon = Player::Instance()->GetControl()->GetWeapon();
    return weapon ? weapon->GetAmmo() + weapon->GetClips() : -1;
}

} // namespace

// File > Load over the running level sets the elements it names and makes none twice: a Save right after
// writes the blocks that were loaded, one for one.
TEST_F(EditorDesignerTest, LoadingTheSettingsOverTheLevelSetsItsElementsAndSaveWritesTheSameBlocks)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    // The file the game writes, the engine's named settings included.
    ChooseMenuItem("File", "Save", browser);
    const std::string loaded = game.Directory().ReadFile("game/settings/level05/settings.txt");
    const int members = Cast::Instance()->GetMemberCount();
    const size_t elements = GameWW2::Current()->GetElements().size();
    const size_t rows = browser->GetTree().GetRows().size();

    ChooseMenuItem("File", "Load", browser);
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members);
    EXPECT_EQ(GameWW2::Current()->GetElements().size(), elements);
    EXPECT_EQ(browser->GetTree().GetRows().size(), rows);

    ChooseMenuItem("File", "Save", browser);
    const std::string saved = game.Directory().ReadFile("game/settings/level05/settings.txt");
    std::vector<std::string> before = Blocks(loaded);
    std::vector<std::string> after = Blocks(saved);
    EXPECT_EQ(CountOf(saved, "Game Elements|"), CountOf(loaded, "Game Elements|"));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(WithoutPlayersPlace(after[i]), WithoutPlayersPlace(before[i])) << "block " << i;
}

// "nan", a number beyond the float's range and "inf" are refused as "abc" is: the element keeps its place
// and the saved settings hold only numbers that the next load reads.
TEST_F(EditorDesignerTest, ANumberFieldRefusesWhatIsNotAFiniteNumber)
{
    DrawLevelSmall(true);
    CInputDialog* dialog = OpenBarrierSettings();
    ASSERT_NE(dialog, nullptr);
    auto* element = dynamic_cast<RenderObject*>(Cast::Instance()->Find("Game Elements|Barrier_1"));
    ASSERT_NE(element, nullptr);
    const Vector3 place = *element->GetPosition();
    for (const char* text : {"nan", "1e39", "-inf"}) {
        for (int skip = 0; skip < 3; ++skip) {
            CWnd* field = ControlAfter(*dialog, "Start Position", skip);
            ASSERT_NE(field, nullptr);
            TypeInto(At(field), text);
            Tap("Return");
        }
        EXPECT_EQ(element->GetPosition()->x, place.x) << text;
        EXPECT_EQ(element->GetPosition()->y, place.y) << text;
        EXPECT_EQ(element->GetPosition()->z, place.z) << text;
    }
    ChooseMenuItem("File", "Save", browser);
    std::string saved = game.Directory().ReadFile("game/settings/level05/settings.txt");
    EXPECT_EQ(saved.find("nan"), std::string::npos);
    EXPECT_EQ(saved.find("inf"), std::string::npos);
}

// Showing the objects browser holds the level still in the control panel's sense, so its end cannot come
// while the designer edits and take the browser and the unsaved edits with it; Play lets it run.
TEST_F(EditorDesignerTankTest, TheBrowserHoldsTheLevelSoThatItsEndCannotTakeTheEdits)
{
    Frames(5);
    EXPECT_FALSE(gamePaused) << "the level runs until the browser shows";
    ASSERT_NE(OpenBrowser(), nullptr);
    CControlPanel* panel = static_cast<CMainFrame*>(frame)->GetControlPanel();
    EXPECT_EQ(panel->GetDlgItem(CControlPanel::ID_PAUSE)->GetWindowText(), "Play");
    EXPECT_TRUE(panel->GetDlgItem(CControlPanel::ID_STEP)->IsWindowEnabled());
    EXPECT_TRUE(gamePaused);
    GameWW2* play = GameWW2::Current();
    const float playTime = play->GetPlayTime();
    Idle(15 * 60);
    EXPECT_EQ(GameWW2::Current(), play);
    EXPECT_EQ(play->GetPlayTime(), playTime);
    EXPECT_TRUE(browser->IsWindowVisible()) << "the browser stays with its level";

    ChooseMenuItem("Debug", "Control Panel");
    ASSERT_TRUE(panel->IsWindowVisible());
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    EXPECT_FALSE(gamePaused);
    Frames(30);
    EXPECT_GT(play->GetPlayTime(), playTime);
}

// The click into the level that gives it the pointer back does only that; after F10 a click on a window over
// the level belongs to the editor, also where the game left the pointer, and the first click after F10 opens
// a menu.
TEST_F(EditorDesignerTest, ClicksGoToTheEditorAfterF10AndOnlyGiveThePointerBackToTheLevel)
{
    game.Tap("Space");
    Frames(60);
    Tap("F10");
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    ASSERT_FALSE(gamePaused) << "the level runs";
    const int rounds = Rounds();
    ASSERT_GT(rounds, 0);

    HWND view = renderWindow.GetHwnd();
    auto* onFoot = dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(onFoot, nullptr);
    const float heading = onFoot->GetHeading();
    const float pitch = onFoot->GetPitch();
    Click(400, 520);
    EXPECT_EQ(GetFocus(), view) << "the level has the pointer again";
    Frames(10);
    EXPECT_EQ(Rounds(), rounds) << "that click did not fire";
    EXPECT_FLOAT_EQ(onFoot->GetHeading(), heading) << "nor turn the view";
    EXPECT_FLOAT_EQ(onFoot->GetPitch(), pitch);

    // The game keeps the pointer in the middle of the view, which the panel covers.
    RECT panelRect = panel->GetWindowRect();
    POINT middle{400, 300 + MENU_STRIP_HEIGHT};
    ASSERT_TRUE(middle.x > panelRect.left && middle.x < panelRect.right && middle.y > panelRect.top &&
                middle.y < panelRect.bottom);
    SyntheticMouseMove(frame->GetSafeHwnd(), middle.x, middle.y - MENU_STRIP_HEIGHT);
    Frames(3);
    Tap("F10");
    SyntheticMouseButton(frame->GetSafeHwnd(), SyntheticButton::Left, true);
    Frames(2);
    SyntheticMouseButton(frame->GetSafeHwnd(), SyntheticButton::Left, false);
    Frames(10);
    EXPECT_NE(GetFocus(), view) << "the click stayed with the editor";
    EXPECT_EQ(Rounds(), rounds) << "and did not fire";

    // Back to the level, F10, and one click opens the "Debug" menu.
    Click(400, 520);
    panel->ShowWindow(false);
    Tap("F10");
    ChooseMenuItem("Debug", "Control Panel");
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(Rounds(), rounds);
}

// Enter in the speed field applies the speed and leaves the panel open; Escape on an open menu of the
// browser closes the menu and leaves the browser open.
TEST_F(EditorDesignerTest, EnterAndEscapeCloseOnlyWhatTheyAreFor)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    TypeInto(At(panel->GetDlgItem(CControlPanel::ID_SPEED)), "0.5");
    Tap("Return");
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(gameSpeed, 0.5f);

    POINT file = browser->ClientToScreen(POINT{12, -MENU_STRIP_HEIGHT + 9});
    Click(file);
    Tap("Escape");
    EXPECT_TRUE(browser->IsWindowVisible());
    // The menu is closed: the item's place is the tree's again.
    POINT item = BrowserRow("Barrier_1");
    ASSERT_GE(item.x, 0);
    Click(item, 2);
    EXPECT_EQ(browser->GetSettingsDialogs().size(), 1u);
}

// One click into a field of a window that does not have the keyboard starts the edit: what is typed after
// it arrives.
TEST_F(EditorDesignerTest, TheFirstClickIntoAFieldOfAnotherWindowStartsItsEdit)
{
    CInputDialog* dialog = OpenBarrierSettings();
    ASSERT_NE(dialog, nullptr);
    Click(BrowserRow("Barrier_1"));
    CWnd* x = ControlAfter(*dialog, "Start Position");
    ASSERT_NE(x, nullptr);
    Click(At(x));
    ReplaceText("7");
    EXPECT_EQ(x->GetWindowText(), "7");
}

// After Escape hid a settings dialog, and after the modal help closed, the first double click on a row of
// the browser opens that element's settings.
TEST_F(EditorDesignerTest, TheFirstClickAfterEscapeOrAClosedDialogCounts)
{
    CInputDialog* dialog = OpenBarrierSettings();
    ASSERT_NE(dialog, nullptr);
    Click(At(ControlAfter(*dialog, "Start Position")));
    Tap("Escape");
    ASSERT_FALSE(dialog->IsWindowVisible());
    ASSERT_TRUE(browser->IsWindowVisible());
    Click(BrowserRow("Wall_1"), 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 2u) << "after Escape";
    browser->GetSettingsDialogs().back()->dialog->SetWindowPos(420, 60, 0, 0, WND_NOSIZE);
    Frames(2);

    bool helped = false;
    DriveNextModalLoop([&] {
        Frames(3);
        for (CWnd* window : TopLevelWindows()) {
            if (auto* help = dynamic_cast<CHelpDialog*>(window)) {
                helped = true;
                Click(At(help->GetDlgItem(IDOK)));
            }
        }
    });
    ChooseMenuItem("Help", "Help Me!");
    ASSERT_TRUE(helped);
    Click(BrowserRow("Sandbags_1"), 2);
    EXPECT_EQ(browser->GetSettingsDialogs().size(), 3u) << "after the help";
}

namespace
{

class EditorLevelNamesTest : public EditorPlay, public testing::WithParamInterface<int>
{
protected:
    EditorLevelNamesTest() : EditorPlay(GetParam()) {}

    // The browser's items that stand for an object, folded or not.
    int ObjectItems(HTREEITEM parent = TVI_ROOT)
    {
        ObjectsBrowserTreeCtrl& tree = browser->GetTree();
        int count = 0;
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
            count += (tree.GetItemData(item) ? 1 : 0) + ObjectItems(item);
        return count;
    }
};

// The names after the level settings' separator lines, one a block.
std::vector<std::string> BlockNames(const std::string& text)
{
    std::vector<std::string> names;
    for (const std::string& block : Blocks(text))
        names.push_back(block.substr(strlen(SEPARATOR_LINE) + 1, block.find('\n') - strlen(SEPARATOR_LINE) - 1));
    return names;
}

} // namespace

// Every object that the browser shows has a name of its own, and Save writes one block for each, besides the
// blocks of the file that no object took (the on-foot weapons of a vehicle level).
TEST_P(EditorLevelNamesTest, EveryObjectShownHasANameOfItsOwnAndOneBlock)
{
    const std::string file = FormatString("game/settings/level%02d/settings.txt", GetParam());
    ASSERT_NE(OpenBrowser(), nullptr);
    int untaken = 0;
    for (const std::string& name : BlockNames(game.Directory().ReadFile(file.c_str())))
        untaken += Cast::Instance()->Find(name.c_str()) == nullptr;
    ChooseMenuItem("File", "Save", browser);
    const std::string saved = game.Directory().ReadFile(file.c_str());
    std::vector<std::string> names = BlockNames(saved);
    const int shown = ObjectItems();
    EXPECT_EQ(int(names.size()), shown + untaken);
    EXPECT_EQ(CountOf(saved, "OBJECT START\n"), shown + untaken);
    std::sort(names.begin(), names.end());
    auto twice = std::adjacent_find(names.begin(), names.end());
    EXPECT_EQ(twice, names.end()) << "written twice: " << *twice;
}

INSTANTIATE_TEST_SUITE_P(Levels, EditorLevelNamesTest, testing::Range(1, 11));

namespace
{

class EditorFlightTest : public EditorPlay
{
protected:
    EditorFlightTest() : EditorPlay(1) {}

    // Opens the browser's folder of that name.
    void OpenFolder(const char* name)
    {
        ObjectsBrowserTreeCtrl& tree = browser->GetTree();
        std::vector<CTreeCtrl::Row> rows = tree.GetRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (tree.GetItemText(rows[i].item) == name && !tree.GetItemState(rows[i].item, TVIS_EXPANDED))
                Click(At(&tree, 5, (int(i) - tree.GetTopRow()) * CTreeCtrl::ROW_HEIGHT + 8));
        }
    }
};

} // namespace

// Level 1's two on-foot controls carry a set of weapons each: an edit to the second MP40 is saved in its own
// block and comes back on it after File > Load, while the first keeps its own values.
TEST_F(EditorFlightTest, TheSecondControlsWeaponsKeepTheirOwnSettingsThroughSaveAndLoad)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    auto* first = dynamic_cast<GunWeapon*>(Cast::Instance()->Find("Player Weapons|MP40"));
    auto* second = dynamic_cast<GunWeapon*>(Cast::Instance()->Find("Player Weapons 2|MP40"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int firstAmmo = first->GetAmmoPerClip();
    OpenFolder("Player Weapons 2");
    Click(BrowserRow("MP40"), 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    ASSERT_EQ(browser->GetSettingsDialogs().front()->object, second);
    Frames(2);
    WritePicture("editor_second_mp40.png");
    TypeInto(At(ControlAfter(*dialog, "Ammo per Clip")), "77");
    TypeInto(At(ControlAfter(*dialog, "Num Clips")), "3");
    const std::vector<CWnd*>& controls = dialog->GetChildren();
    auto autofire = std::find_if(controls.begin(), controls.end(),
                                 [](const CWnd* control) { return control->GetWindowText() == "Autofire"; });
    ASSERT_NE(autofire, controls.end());
    if (!second->IsAutofire())
        Click(At(*autofire, 230, 8));
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    ASSERT_EQ(second->GetAmmoPerClip(), 77);
    ASSERT_TRUE(second->IsAutofire());
    ChooseMenuItem("File", "Save", browser);
    ChooseMenuItem("File", "Load", browser);
    EXPECT_EQ(second->GetAmmoPerClip(), 77);
    EXPECT_TRUE(second->IsAutofire());
    EXPECT_EQ(first->GetAmmoPerClip(), firstAmmo);
    const std::string saved = game.Directory().ReadFile("game/settings/level01/settings.txt");
    EXPECT_EQ(CountOf(saved, "] \"Player Weapons 2|MP40\""), 1);
    EXPECT_EQ(CountOf(saved, "] \"Player Weapons|MP40\""), 1);
}
