// What the editor writes is what the designer set, and what it refuses it says: an export read back, and a Save
// of a level that was not edited, write the values they read; a field keeps a number it cannot hold. Every step
// goes through the program's own windows with synthetic input only.
#include "editor/ControlPanel.h"
#include "editor/CreateGameElementDialog.h"
#include "editor/InputDialog.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "game/GunWeapon.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Controls.h"
#include "platform/app/ModalLoop.h"
#include "platform/os/MessageBox.h"
#include "tests/e2e/EditorPlay.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class EditorSettingsKeptTest : public EditorPlay
{
protected:
    explicit EditorSettingsKeptTest(int level = 4) : EditorPlay(level) {}

    // File > Export or File > Import of the selected object, the name typed into the file dialog.
    void ExportOrImport(const char* item, const std::string& file)
    {
        DriveNextModalLoop([=, this] {
            Frames(3);
            ASSERT_NE(GetOpenCommonDialog(), nullptr);
            ReplaceText(file.c_str());
            Tap("Return");
        });
        ChooseMenuItem("File", item, browser);
    }

    // The object's settings dialog, opened from its row and moved clear of the browser.
    CInputDialog* OpenSettings(const char* label)
    {
        Click(BrowserRow(label), 2);
        if (browser->GetSettingsDialogs().size() != 1)
            return nullptr;
        CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
        dialog->SetWindowPos(420, 20, 0, 0, WND_NOSIZE);
        Frames(2);
        return dialog;
    }

    std::string Settings() const
    {
        return game.Directory().ReadFile(FormatString("game/settings/level%02d/settings.txt", level).c_str());
    }

    int level = 4;
};

class EditorFlightSettingsTest : public EditorSettingsKeptTest
{
protected:
    EditorFlightSettingsTest() : EditorSettingsKeptTest(1) { level = 1; }
};

class EditorVillageSettingsTest : public EditorSettingsKeptTest
{
protected:
    EditorVillageSettingsTest() : EditorSettingsKeptTest(5) { level = 5; }
};

// The block of the settings that starts with the header, to its closing brace.
std::string Block(const std::string& text, const std::string& header)
{
    size_t start = text.find(header);
    size_t end = start == std::string::npos ? start : text.find("\n}\n", start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

// The value of the first line with the key in the block.
std::string ValueIn(const std::string& block, const std::string& key)
{
    size_t at = block.find("\"" + key + "\" ");
    return at == std::string::npos ? "" : block.substr(at, block.find('\n', at) - at);
}

// The blocks of a settings text, each from its separator line to the next.
std::vector<std::string> Blocks(const std::string& text)
{
    const std::string separator = "# ------------------------------------------------";
    std::vector<std::string> blocks;
    for (size_t at = text.find(separator); at != std::string::npos;) {
        size_t next = text.find("\n" + separator, at);
        size_t end = next == std::string::npos ? text.size() : next + 1;
        blocks.push_back(text.substr(at, end - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return blocks;
}

} // namespace

// A vehicle level makes no on-foot weapons: a Save of the unchanged level writes their blocks back as they were
// read, after the level's objects and in the file's order, and so every block of the file.
TEST_F(EditorSettingsKeptTest, ASaveKeepsTheBlocksThatNoObjectOfTheLevelTook)
{
    DrawLevelSmall(true);
    const std::vector<std::string> read = Blocks(Settings());
    ASSERT_NE(OpenBrowser(), nullptr);
    ChooseMenuItem("File", "Save", browser);
    const std::vector<std::string> saved = Blocks(Settings());
    for (const std::string& block : read) {
        const std::string separator = block.substr(0, block.find('\n') + 1);
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const std::string& s) {
            return s.starts_with(separator);
        })) << separator;
    }
    std::vector<std::string> weapons;
    for (const std::string& block : read)
        if (block.find("Player Weapons|") != std::string::npos)
            weapons.push_back(block);
    ASSERT_EQ(weapons.size(), 14u);
    ASSERT_GE(saved.size(), weapons.size());
    EXPECT_EQ(std::vector<std::string>(saved.end() - 14, saved.end()), weapons);
}

// An enemy tank or truck, of the level or new from the create dialog, exported, imported from that file and
// exported again writes the same file; a Save of the unchanged level writes their blocks as they were read,
// routes included.
TEST_F(EditorSettingsKeptTest, AnExportReadBackAndASaveOfTheUnchangedLevelKeepTheRoutes)
{
    DrawLevelSmall(true);
    const std::string read = Settings();
    CCreateGameElementDialog* create = OpenCreateDialog();
    ASSERT_NE(create, nullptr);
    auto* kinds = create->Item<CComboBox>(CCreateGameElementDialog::ID_CLASSES);
    ASSERT_NE(kinds, nullptr);
    const int members = Cast::Instance()->GetMemberCount();
    for (int i = 0; i < kinds->GetCount(); ++i) {
        if (kinds->GetText(i) == "Tank" || kinds->GetText(i) == "Truck") {
            kinds->Select(i);
            Click(At(create->GetDlgItem(CCreateGameElementDialog::ID_CREATE)));
        }
    }
    create->ShowWindow(false);
    Frames(2);
    // The new ones take the next default names, which elements created before in the process advanced.
    std::vector<std::string> names = {"tank_tiger", "truck_convoy", "truck_parked"};
    const std::string group = "Game Elements|";
    for (int i = members; i < Cast::Instance()->GetMemberCount(); ++i) {
        const std::string created = Cast::Instance()->GetMember(i)->GetName();
        ASSERT_EQ(created.rfind(group, 0), 0u) << created;
        names.push_back(created.substr(group.size()));
    }
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
        ASSERT_GE(BrowserRow(name).x, 0) << name;
        Click(BrowserRow(name));
        const std::string first = name + "_first.txt";
        const std::string second = name + "_second.txt";
        ExportOrImport("Export", first);
        ExportOrImport("Import", first);
        ExportOrImport("Export", second);
        const std::string exported = game.Directory().ReadFile(first.c_str());
        EXPECT_NE(exported.find("\"point 0000\""), std::string::npos) << name;
        EXPECT_EQ(game.Directory().ReadFile(second.c_str()), exported) << name;
    }
    ChooseMenuItem("File", "Save", browser);
    const std::string saved = Settings();
    for (const char* header : {"[Tank] \"Game Elements|tank_tiger\"", "[Truck] \"Game Elements|truck_convoy\"",
                               "[Truck] \"Game Elements|truck_parked\""}) {
        ASSERT_NE(Block(read, header), "") << header;
        EXPECT_EQ(Block(saved, header), Block(read, header));
    }
}

// Level 1 carries the engine smoke along with the aircraft while it flies; Saves, with the level run between
// them, write the smoke where the settings put it.
TEST_F(EditorFlightSettingsTest, TheSmokeThatFollowsTheAircraftIsSavedWhereTheSettingsPutIt)
{
    const std::string header = "[GeParticleSystem] \"Game Elements|airplane_smoke1\"";
    const std::string base = ValueIn(Block(Settings(), header), "Base Position");
    ASSERT_EQ(base, "\"Base Position\" -56.000000 4970.000000 -34.000000");
    ASSERT_NE(OpenBrowser(), nullptr);
    auto* smoke = dynamic_cast<GameElement*>(Cast::Instance()->Find("Game Elements|airplane_smoke1"));
    ASSERT_NE(smoke, nullptr);
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    panel->SetWindowPos(520, 380, 0, 0, WND_NOSIZE);
    Frames(2);
    for (int save = 0; save < 2; ++save) {
        const float flown = smoke->GetPosition()->z;
        Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
        EXPECT_FALSE(gamePaused);
        Frames(20);
        Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
        EXPECT_TRUE(gamePaused);
        EXPECT_GT(smoke->GetPosition()->z, flown) << "the smoke goes with the aircraft";
        ChooseMenuItem("File", "Save", browser);
        EXPECT_EQ(ValueIn(Block(Settings(), header), "Base Position"), base) << "save " << save;
    }
}

// Both of level 1's on-foot controls carry weapons with the same tuned values: the second set's MP40 holds 32
// rounds and fires on while the trigger is held, as the first set's does.
TEST_F(EditorFlightSettingsTest, BothWeaponSetsAreBuiltWithTheSameValues)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    for (const char* group : {"Player Weapons", "Player Weapons 2"}) {
        auto* weapon = dynamic_cast<GunWeapon*>(Cast::Instance()->Find((std::string(group) + "|MP40").c_str()));
        ASSERT_NE(weapon, nullptr) << group;
        EXPECT_EQ(weapon->GetAmmoPerClip(), 32) << group;
        EXPECT_TRUE(weapon->IsAutofire()) << group;
    }
    const std::string saved = Settings();
    auto listing = [&saved](const char* name) {
        std::string block = Block(saved, "[Player Weapon] \"" + std::string(name) + "\"");
        return block.substr(std::min(block.size(), block.find('\n')));
    };
    EXPECT_NE(listing("Player Weapons|MP40"), "");
    EXPECT_EQ(listing("Player Weapons 2|MP40"), listing("Player Weapons|MP40"));
}

// A float that the float cannot hold to the digits typed and a colour component outside 0 to 1 are refused with
// the note, and the fields show the values kept.
TEST_F(EditorVillageSettingsTest, NumbersOutsideWhatTheFieldHoldsAreRefusedAndNamed)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    CInputDialog* dialog = OpenSettings("waypoint_1");
    ASSERT_NE(dialog, nullptr);
    CWnd* radius = ControlAfter(*dialog, "radius");
    CWnd* red = ControlAfter(*dialog, "display color");
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(red, nullptr);
    const struct {
        const char* radius;
        const char* red;
        const char* shownRadius;
        const char* shownRed;
        const char* note;
    } cases[] = {
        {"99999999999", "99999999999", "6", "1", "Refused, kept as shown: radius,\ndisplay color"},
        {"16777217", "2", "6", "1", "Refused, kept as shown: radius,\ndisplay color"},
        {"6.25", "-0.5", "6.25", "1", "Refused, kept as shown: display color"},
        {"1e-50", "0.25", "6.25", "0.25", "Refused, kept as shown: radius"},
        {"7.5", "0", "7.5", "0", ""},
    };
    for (const auto& c : cases) {
        TypeInto(At(radius), c.radius);
        TypeInto(At(red), c.red);
        Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
        EXPECT_EQ(radius->GetWindowText(), c.shownRadius) << c.radius;
        EXPECT_EQ(red->GetWindowText(), c.shownRed) << c.red;
        EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(), c.note) << c.radius << " " << c.red;
    }
    WritePicture("editor_settings_refused_numbers.png");
}

// Settings of another kind imported change nothing and say so in a box.
TEST_F(EditorVillageSettingsTest, AnImportOfAnotherKindIsRefusedWithABox)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    Click(BrowserRow("Barrier_1"));
    ExportOrImport("Export", "barrier.txt");
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    Click(BrowserRow("metallkiste_1"));
    ExportOrImport("Import", "barrier.txt");
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("barrier.txt> holds the settings of a Barrier, which cannot go into a"), std::string::npos)
        << boxes[0];
}

// An angle shows a few decimals, not the noise of its way through radians, and an Apply without edits keeps the
// value it shows fewer digits of.
TEST_F(EditorVillageSettingsTest, AnglesShowAFewDecimalsAndAnUneditedApplyKeepsThem)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    CInputDialog* dialog = OpenSettings("Player Control");
    ASSERT_NE(dialog, nullptr);
    CWnd* angle = ControlAfter(*dialog, "Start angle y");
    ASSERT_NE(angle, nullptr);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"5", "5"}, {"194.3239", "194.32"}, {"-12.5", "-12.5"}};
    for (const auto& c : cases) {
        TypeInto(At(angle), c.typed);
        Tap("Return");
        EXPECT_EQ(angle->GetWindowText(), c.shown) << c.typed;
        ChooseMenuItem("File", "Save", browser);
        const std::string saved = ValueIn(Block(Settings(), "] \"Player Control\""), "Start angle y");
        // Enter in the field applies the dialog, its text untouched.
        Click(At(angle));
        Tap("Return");
        ChooseMenuItem("File", "Save", browser);
        EXPECT_EQ(ValueIn(Block(Settings(), "] \"Player Control\""), "Start angle y"), saved) << c.typed;
    }
    WritePicture("editor_settings_angle.png");
}

// In a dialog of one column the refusal note breaks between its names and shows whole, and "Auto Update" ends
// left of Apply.
TEST_F(EditorVillageSettingsTest, TheNoteAndTheButtonsFitADialogOfOneColumn)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    CInputDialog* dialog = OpenSettings("Barrier_1");
    ASSERT_NE(dialog, nullptr);
    TypeInto(At(ControlAfter(*dialog, "Start Position")), "x");
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    CWnd* note = dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT);
    ASSERT_EQ(note->GetWindowText(), "Refused, kept as shown:\nStart Position");
    RECT noteRect = note->GetWindowRect();
    EXPECT_GE(noteRect.bottom - noteRect.top, 2 * GetTextExtent("S").y);
    const RECT content = dialog->GetContentRect();
    EXPECT_LE(noteRect.left + GetTextExtent("Refused, kept as shown:").x, content.right);
    EXPECT_LE(noteRect.bottom, content.bottom);
    RECT autoUpdate = dialog->GetDlgItem(CInputDialog::ID_AUTO_UPDATE)->GetWindowRect();
    // The check box's square and its gap, then the label.
    EXPECT_LT(autoUpdate.left + 23 + GetTextExtent("Auto Update").x,
              dialog->GetDlgItem(CInputDialog::ID_APPLY)->GetWindowRect().left);
    WritePicture("editor_settings_note.png");
}

// A rename with a character beyond what the text fields hold (an emoji, which a field holds as U+FFFD) is
// refused with a box that names the character typed.
TEST_F(EditorVillageSettingsTest, ARenameRefusedForAnEmojiNamesItsOwnCodePoint)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    Click(BrowserRow("Barrier_1"));
    Tap("F2");
    ReplaceText("Bed \xF0\x9F\x98\x80 A\xF0\x9F\x8C\xB2\xF0\x9F\x98\x80");
    Tap("Return");
    Frames(3);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"name holds characters that the settings file or the editor cannot keep: "
                                              "\xF0\x9F\x98\x80 (U+1F600), \xF0\x9F\x8C\xB2 (U+1F332)"});
    EXPECT_NE(Cast::Instance()->Find("Game Elements|Barrier_1"), nullptr);
}

// A text setting typed with a character the field cannot hold (an emoji, which it holds as U+FFFD) is refused as a
// rename is, with a box naming the character typed, and the field shows the text kept.
TEST_F(EditorVillageSettingsTest, AnEmojiInATextSettingIsRefusedAndNamed)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    CInputDialog* dialog = OpenSettings("waypoint_1");
    ASSERT_NE(dialog, nullptr);
    CWnd* message = ControlAfter(*dialog, "message");
    ASSERT_NE(message, nullptr);
    const std::string kept = message->GetWindowText();
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    TypeInto(At(message), "go\xF0\x9F\x98\x80x");
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"message holds characters that the settings file or the editor cannot "
                                              "keep: \xF0\x9F\x98\x80 (U+1F600)"});
    EXPECT_EQ(message->GetWindowText(), kept);
    EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(), "Refused, kept as shown: message");
    WritePicture("editor_settings_refused_emoji.png");
}

// A negative fog density is refused as other numbers outside their range are: the field shows the density kept
// and the note names it.
TEST_F(EditorVillageSettingsTest, ANegativeFogDensityIsRefusedAndNamed)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    CInputDialog* dialog = OpenSettings("Fog");
    ASSERT_NE(dialog, nullptr);
    CWnd* density = ControlAfter(*dialog, "density");
    ASSERT_NE(density, nullptr);
    const std::string kept = density->GetWindowText();
    TypeInto(At(density), "-0.5");
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    EXPECT_EQ(density->GetWindowText(), kept);
    EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(), "Refused, kept as shown: density");
    TypeInto(At(density), "0.25");
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    EXPECT_EQ(density->GetWindowText(), "0.25");
    EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(), "");
}
