// The editor's menus, dialogs and commands as a level designer reaches them: every step goes through the
// program's own windows, its dialogs and modal loops, with synthetic input only.
#include "editor/AboutDlg.h"
#include "editor/ControlPanel.h"
#include "editor/CreateGameElementDialog.h"
#include "editor/DebugWindows.h"
#include "editor/HyperLink.h"
#include "editor/InputDialog.h"
#include "editor/MainFrame.h"
#include "editor/MessageWindow.h"
#include "editor/ObjectSettingsDialog.h"
#include "editor/PositionEditorProxy.h"
#include "elements/Tank.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/GameElement.h"
#include "engine/GameState.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "game/GameWW2.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Controls.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/Wnd.h"
#include "platform/os/MessageBox.h"
#include "render/RenderWare.h"
#include "render/World.h"
#include "tests/e2e/EditorPlay.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using EditorDialogsTest = EditorPlay;

// Tank and trucks drive in level 4.
class EditorProxyPlayTest : public EditorPlay
{
protected:
    EditorProxyPlayTest() : EditorPlay(4) {}
};

// The context menu's rows "Copy Settings", "Paste Settings" and "Delete" (the last of five, one a separator), below
// the pointer that opened it.
constexpr int COPY_ROW_OFFSET = 6;
constexpr int PASTE_ROW_OFFSET = 23;
constexpr int DELETE_ROW_OFFSET = 62;

// The places of the elements of level 5 that never move (its crates and barrels settle on the road).
std::map<std::string, Vector3> StandingElements()
{
    std::map<std::string, Vector3> places;
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); ++i) {
        auto* element = dynamic_cast<GameElement*>(cast->GetMember(i)->GetObject());
        std::string className = element ? element->GetClassName() : "";
        for (const char* standing : {"Barrier", "Wall", "Sandbags"}) {
            if (className == standing)
                places[cast->GetMember(i)->GetName()] = *element->GetPosition();
        }
    }
    return places;
}

int Count(const std::vector<std::string>& lines, const std::string& text)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace

// File > Export saves the selected element's settings to a file chosen in the framework's dialog and File >
// Import reads them back; Cancel writes nothing and changes nothing.
TEST_F(EditorDialogsTest, ExportAndImportChooseTheirFileInTheDialog)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    POINT row = BrowserRow("Barrier_1");
    ASSERT_GE(row.x, 0);
    Click(row);
    auto* barrier = dynamic_cast<GameElement*>(Cast::Instance()->Find("Game Elements|Barrier_1"));
    ASSERT_NE(barrier, nullptr);
    const float startX = barrier->GetPosition()->x;
    const std::filesystem::path directory = game.Directory().Path();

    // The next chooser proposes the label's file; a name is typed and taken with Enter, none cancels.
    auto answer = [this](CommonDialogState::Kind kind, const char* name, const char* picture) {
        DriveNextModalLoop([=, this] {
            Frames(3);
            CommonDialogState* chooser = GetOpenCommonDialog();
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->kind, kind);
            EXPECT_EQ(chooser->path, "Barrier_1.txt");
            EXPECT_EQ(chooser->filter, "Settings|*.txt||");
            if (picture)
                WritePicture(picture);
            if (name) {
                ReplaceText(name);
                Tap("Return");
            } else {
                Tap("Escape");
            }
            EXPECT_TRUE(chooser->done);
        });
    };
    answer(CommonDialogState::SAVE_FILE, nullptr, nullptr);
    ChooseMenuItem("File", "Export", browser);
    EXPECT_FALSE(IsInModalLoop());
    EXPECT_FALSE(std::filesystem::exists(directory / "Barrier_1.txt")) << "cancelled";
    answer(CommonDialogState::SAVE_FILE, "barrier.txt", "editor_export_dialog.png");
    ChooseMenuItem("File", "Export", browser);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), directory)) << "the start directory";
    EXPECT_NE(game.Directory().ReadFile("barrier.txt").find("[Barrier] \"Barrier_1\""), std::string::npos);

    // Moved in its settings dialog, the element has its exported place again once the file is imported.
    Click(row, 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    dialog->SetWindowPos(420, 60, 0, 0, WND_NOSIZE);
    Frames(2);
    TypeInto(At(ControlAfter(*dialog, "Start Position")), "5");
    Tap("Return");
    ASSERT_EQ(barrier->GetPosition()->x, 5.0f);
    answer(CommonDialogState::OPEN_FILE, nullptr, nullptr);
    ChooseMenuItem("File", "Import", browser);
    EXPECT_EQ(barrier->GetPosition()->x, 5.0f) << "cancelled";
    answer(CommonDialogState::OPEN_FILE, "barrier.txt", "editor_import_dialog.png");
    ChooseMenuItem("File", "Import", browser);
    EXPECT_EQ(barrier->GetPosition()->x, startX);
}

// An export over an existing file asks first: Escape keeps the file, Enter replaces it. An export to a folder's
// name says in a box why nothing was written.
TEST_F(EditorDialogsTest, AnExportOverAFileAsksAndOneToAFolderSaysWhy)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    DrawLevelSmall(true);
    Click(BrowserRow("Barrier_1"));
    std::ofstream(game.Directory().Path() / "barrier.txt") << "a designer's file\n";
    std::filesystem::create_directory(game.Directory().Path() / "exports");
    // The name typed and taken with Enter; then the keys for the question, if one is asked.
    auto answer = [this](const char* name, std::vector<const char*> keys, bool asked) {
        DriveNextModalLoop([=, this] {
            Frames(3);
            CommonDialogState* chooser = GetOpenCommonDialog();
            ASSERT_NE(chooser, nullptr);
            ReplaceText(name);
            Tap("Return");
            EXPECT_EQ(chooser->confirming, asked) << name;
            if (asked)
                WritePicture("editor_export_replace.png");
            for (const char* key : keys)
                Tap(key);
            EXPECT_TRUE(chooser->done);
        });
        ChooseMenuItem("File", "Export", browser);
    };
    answer("barrier.txt", {"Escape", "Escape"}, true);
    EXPECT_EQ(game.Directory().ReadFile("barrier.txt"), "a designer's file\n");
    answer("barrier.txt", {"Return"}, true);
    EXPECT_NE(game.Directory().ReadFile("barrier.txt").find("[Barrier] \"Barrier_1\""), std::string::npos);

    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    answer("exports", {}, false);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Export: <exports> could not be written (Is a directory)"});
}

// A tree item's context menu ends with Escape or a click outside it, with no command; the right-clicked item
// stays selected.
TEST_F(EditorDialogsTest, TheContextMenuClosesOnEscapeAndOnAClickOutside)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    Click(BrowserRow("Barrier_1"));
    ObjectsBrowserTreeCtrl& tree = browser->GetTree();
    HTREEITEM selected = tree.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    POINT wall = BrowserRow("Wall_1");
    const int members = Cast::Instance()->GetMemberCount();

    DriveNextModalLoop([&] {
        Frames(3);
        CommonDialogState* menu = GetOpenCommonDialog();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->kind, CommonDialogState::POPUP_MENU);
        EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Wall_1") << "the right-clicked item";
        WritePicture("editor_context_menu.png");
        Tap("Escape");
        EXPECT_TRUE(menu->done);
        EXPECT_EQ(menu->chosen, 0);
    });
    RightClick(wall);
    EXPECT_FALSE(IsInModalLoop());
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Wall_1");
    WritePicture("editor_context_menu_closed.png");

    DriveNextModalLoop([&] {
        Frames(3);
        CommonDialogState* menu = GetOpenCommonDialog();
        ASSERT_NE(menu, nullptr);
        // The browser's caption.
        Click(300, 58);
        EXPECT_TRUE(menu->done);
        EXPECT_EQ(menu->chosen, 0);
    });
    RightClick(wall);
    EXPECT_FALSE(IsInModalLoop());
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members) << "nothing deleted";
    EXPECT_FALSE(std::filesystem::exists(game.Directory().Path() / "__temp__.txt")) << "nothing copied";
}

// With one row selected, Delete and Paste from the menu of another row act on the row right-clicked, which is
// the one that shows selected.
TEST_F(EditorDialogsTest, TheContextMenuActsOnTheRowItWasOpenedOn)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    DrawLevelSmall(true);
    auto place = [](const char* name) {
        auto* element =
            static_cast<GameElement*>(Cast::Instance()->Find((std::string("Game Elements|") + name).c_str()));
        return element ? *element->GetPosition() : Vector3();
    };
    auto choose = [this](const char* selected, const char* opened, int offset) {
        Click(BrowserRow(selected));
        POINT row = BrowserRow(opened);
        DriveNextModalLoop([&] {
            Frames(3);
            Click(row.x + 30, row.y + offset);
        });
        RightClick(row);
    };
    const Vector3 first = place("metallkiste_1");
    const Vector3 second = place("metallkiste_2");
    auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    ASSERT_FALSE(same(first, second));
    // The second crate's settings, copied and pasted from the menus of rows other than the selected one.
    choose("metallkiste_1", "metallkiste_2", COPY_ROW_OFFSET);
    EXPECT_NE(game.Directory().ReadFile("__temp__.txt").find("\"metallkiste_2\""), std::string::npos);
    choose("metallkiste_1", "metallkiste_3", PASTE_ROW_OFFSET);
    EXPECT_TRUE(same(place("metallkiste_3"), second)) << "the right-clicked row takes the settings";
    EXPECT_TRUE(same(place("metallkiste_1"), first)) << "the selected row keeps its own";
    EXPECT_EQ(browser->GetTree().GetItemText(browser->GetTree().GetSelectedItem()), "metallkiste_3");
    choose("metallkiste_1", "Sandbags_1", DELETE_ROW_OFFSET);
    EXPECT_NE(Cast::Instance()->Find("Game Elements|metallkiste_1"), nullptr) << "the selected row is kept";
    EXPECT_EQ(Cast::Instance()->Find("Game Elements|Sandbags_1"), nullptr) << "the right-clicked row is deleted";
}

// Deleting an element from the browser first closes its settings dialog, so that Enter and Apply where the
// dialog stood write into no freed element (the sanitizer build runs this test).
TEST_F(EditorDialogsTest, DeletingAnElementClosesItsSettingsDialog)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    POINT row = BrowserRow("Barrier_1");
    ASSERT_GE(row.x, 0);
    Click(row, 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    // Over the browser's right half, so that a click where it stood lands on the browser.
    dialog->SetWindowPos(300, 150, 0, 0, WND_NOSIZE);
    Frames(2);
    POINT apply = At(dialog->GetDlgItem(CInputDialog::ID_APPLY));
    std::map<std::string, Vector3> others = StandingElements();
    others.erase("Game Elements|Barrier_1");

    DriveNextModalLoop([&] {
        Frames(3);
        WritePicture("editor_delete_menu.png");
        Click(row.x + 30, row.y + DELETE_ROW_OFFSET);
    });
    RightClick(row);
    EXPECT_TRUE(browser->GetSettingsDialogs().empty());
    EXPECT_EQ(Cast::Instance()->Find("Game Elements|Barrier_1"), nullptr);
    EXPECT_LT(BrowserRow("Barrier_1").x, 0) << "gone from the tree";
    // The play state frees the element at the end of its next update.
    Frames(5);
    Click(apply);
    Tap("Return");
    Frames(5);
    std::map<std::string, Vector3> after = StandingElements();
    after.erase("Game Elements|Barrier_1");
    ASSERT_FALSE(others.empty());
    EXPECT_EQ(after.size(), others.size());
    for (const auto& [name, place] : others) {
        EXPECT_EQ(after[name].x, place.x) << name;
        EXPECT_EQ(after[name].z, place.z) << name;
    }
}

// An element that the browser creates, saved with the level's settings, deleted and loaded again, shows in
// the tree and is selected there.
TEST_F(EditorDialogsTest, AnElementThatLoadingTheSettingsCreatesShowsInTheBrowser)
{
    CCreateGameElementDialog* create = OpenCreateDialog();
    ASSERT_NE(create, nullptr);
    Click(At(create->GetDlgItem(CCreateGameElementDialog::ID_CREATE)));
    ObjectsBrowserTreeCtrl& tree = browser->GetTree();
    Object* created = tree.GetSelectedObject();
    ASSERT_NE(created, nullptr) << "the created element is selected";
    std::string label = tree.GetItemText(tree.GetSelectedItem());
    std::string name = "Game Elements|" + label;
    ASSERT_EQ(Cast::Instance()->Find(name.c_str()), created);
    Click(At(create->GetDlgItem(IDOK)));

    ChooseMenuItem("File", "Save", browser);
    std::string saved = game.Directory().ReadFile("game/settings/level05/settings.txt");
    EXPECT_NE(saved.find("DYNAMIC OBJECT START\nclass type: \"class " +
                         std::string(static_cast<GameElement*>(created)->GetClassName()) + "\"\n"),
              std::string::npos);
    POINT row = BrowserRow(label);
    DriveNextModalLoop([&] {
        Frames(3);
        Click(row.x + 30, row.y + DELETE_ROW_OFFSET);
    });
    RightClick(row);
    ASSERT_EQ(Cast::Instance()->Find(name.c_str()), nullptr);

    ChooseMenuItem("File", "Load", browser);
    Object* loaded = Cast::Instance()->Find(name.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(tree.GetSelectedObject(), loaded);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), label);
    WritePicture("editor_loaded_element.png");
}

// Page Down in a settings dialog taller than its window goes to the bottom in one step, Page Up back to the
// top; the About box's link is the size of its text, its left edge kept.
TEST_F(EditorDialogsTest, PageKeysMoveASettingsDialogAPageAndTheAboutLinkFitsItsText)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    Click(BrowserRow("patrol"), 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    const int bottom = dialog->GetScrollMax(SB_VERT);
    ASSERT_GT(bottom, 1);
    RECT place = dialog->GetWindowRect();
    // The caption: the dialog takes the keys with no field active.
    Click(place.left + 60, place.top + 8);
    Tap("PageDown");
    EXPECT_EQ(dialog->GetScrollPos(SB_VERT), bottom);
    WritePicture("editor_settings_page_down.png");
    Tap("PageUp");
    EXPECT_EQ(dialog->GetScrollPos(SB_VERT), 0);

    DriveNextModalLoop([&] {
        Frames(3);
        auto* about = FindTopLevel<CAboutDlg>();
        ASSERT_NE(about, nullptr);
        const CHyperLink& link = about->GetLink();
        RECT rect = link.GetWindowRect();
        EXPECT_EQ(rect.right - rect.left, GetTextExtent(link.GetWindowText()).x);
        EXPECT_EQ(rect.left, DluToPixelsX(10));
        WritePicture("editor_about.png");
        Tap("Escape");
    });
    Tap("F10");
    ChooseMenuItem("Help", "About Dunmarrow...");
    EXPECT_EQ(FindTopLevel<CAboutDlg>(), nullptr);
}

// Held paused by the control panel, the game logs the beginning of its skipped physics steps once.
TEST_F(EditorDialogsTest, APausedGameLogsItsSkippedPhysicsStepsOnce)
{
    game.Tap("Space");
    Idle(30);
    Tap("F10");
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    const std::string skipped = "skipping havok simulation, carry: ";
    auto shown = [] {
        const CListBox* messages = DebugWindows::Instance()->GetMessageWindow()->GetList();
        std::vector<std::string> lines;
        for (int i = 0; i < messages->GetCount(); ++i)
            lines.push_back(messages->GetText(i));
        return lines;
    };
    const int logged = Count(game.Directory().LogLines(), skipped);
    const int listed = Count(shown(), skipped);
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    ASSERT_TRUE(gamePaused);
    Idle(300);
    EXPECT_EQ(Count(game.Directory().LogLines(), skipped), logged + 1);
    EXPECT_EQ(Count(shown(), skipped), listed + 1);
}

// A tank proxy attached to the level's tank and updated with the level's world writes its mode among the
// status lines; the key 2 switches it to moving the points of the tank's path.
TEST_F(EditorProxyPlayTest, TheTankProxyShowsItsModeInTheStatusLines)
{
    game.Tap("Space");
    Frames(30);
    Tank* tank = nullptr;
    for (int i = 0; i < Cast::Instance()->GetMemberCount() && !tank; ++i)
        tank = dynamic_cast<Tank*>(Cast::Instance()->GetMember(i)->GetObject());
    ASSERT_NE(tank, nullptr);
    std::unique_ptr<PositionEditorProxy> proxy(EditorProxyFactory::Instance()->Create("TankProxy"));
    ASSERT_NE(proxy, nullptr);
    ASSERT_TRUE(proxy->Accepts(tank));
    EXPECT_FALSE(proxy->Attach(tank));
    World* world = RenderWare::Instance()->GetWorld();
    world->AddRenderObject(proxy.get());
    Frames(2);
    EXPECT_NE(Debug::Instance()->GetStatus().find("Mode: Move Enemy\n"), std::string::npos);
    game.Tap("2");
    Frames(1);
    EXPECT_NE(Debug::Instance()->GetStatus().find("Mode: Move Path Point\n"), std::string::npos);
    world->RemoveRenderObject(proxy.get());
}

// A Load under an open settings dialog shows in it, so that Apply does not write the old values back; a number
// field takes only text that is wholly a decimal number.
TEST_F(EditorDialogsTest, AnOpenDialogFollowsALoadAndRefusesWhatIsNoWholeNumber)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    Click(BrowserRow("Barrier_1"), 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    auto* barrier = dynamic_cast<GameElement*>(Cast::Instance()->Find("Game Elements|Barrier_1"));
    ASSERT_NE(barrier, nullptr);
    RECT beside = browser->GetWindowRect();
    EXPECT_EQ(dialog->GetWindowRect().left, beside.right) << "beside the browser";
    EXPECT_EQ(dialog->GetWindowRect().right - dialog->GetWindowRect().left, 312) << "one column wide";
    CWnd* x = ControlAfter(*dialog, "Start Position");
    CWnd* group = ControlAfter(*dialog, "Start Hit Points");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(group, nullptr);
    const std::string loadedX = x->GetWindowText();
    const float loadedPlace = barrier->GetPosition()->x;
    TypeInto(At(x), "123");
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    ASSERT_EQ(barrier->GetPosition()->x, 123.0f);

    ChooseMenuItem("File", "Load", browser);
    EXPECT_EQ(barrier->GetPosition()->x, loadedPlace);
    EXPECT_EQ(x->GetWindowText(), loadedX) << "the dialog shows what the load gave";
    const std::string keptGroup = group->GetWindowText();
    for (const char* text : {"12abc", "0x10", "1e39"}) {
        TypeInto(At(group), text);
        Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
        EXPECT_EQ(group->GetWindowText(), keptGroup) << text;
        EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(),
                  "Refused, kept as shown:\nStart Hit Points");
    }
    EXPECT_EQ(barrier->GetPosition()->x, loadedPlace) << "Apply wrote no old value back";
    WritePicture("editor_dialog_after_load.png");
}

// A settings dialog the designer closed stays closed through a Load and a Reset, which refresh the open ones.
TEST_F(EditorDialogsTest, AClosedSettingsDialogStaysClosedThroughLoadAndReset)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    DrawLevelSmall(true);
    for (const char* label : {"Game Settings", "waypoint_1", "Barrier_1"}) {
        Click(BrowserRow(label), 2);
        ASSERT_FALSE(browser->GetSettingsDialogs().empty()) << label;
        CInputDialog* dialog = browser->GetSettingsDialogs().back()->dialog.get();
        Tap("Escape");
        ASSERT_FALSE(dialog->IsWindowVisible()) << label;
    }
    auto shown = [this] {
        return std::count_if(browser->GetSettingsDialogs().begin(), browser->GetSettingsDialogs().end(),
                             [](const auto& record) { return record->dialog->IsWindowVisible(); });
    };
    ChooseMenuItem("File", "Load", browser);
    EXPECT_EQ(shown(), 0) << "after a Load";
    ChooseMenuItem("File", "Reset");
    EXPECT_EQ(shown(), 0) << "after a Reset";
    WritePicture("editor_closed_dialogs_after_reset.png");
}

// Names up to the limit rename; a longer one, and one with characters that the settings file or the font
// cannot keep, are refused with a box that says why, and the editor goes on.
TEST_F(EditorDialogsTest, ARenameTakesWhatSaveAndTheFontKeepAndRefusesTheRestWithABox)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    const std::string sixty(60, 'n');
    const struct {
        std::string label;
        std::string box;
    } cases[] = {
        {sixty, ""},
        {std::string(128, 'm'), "name is longer than 127 characters"},
        {"Bed \"A\"/B\\C \xC5\x91",
         "name holds characters that the settings file or the editor cannot keep: \" (U+0022), \xC5\x91 (U+0151)"},
        {"Bed A/B\\C", ""},
    };
    std::string current = "Barrier_1";
    for (const auto& c : cases) {
        boxes.clear();
        Click(BrowserRow(current));
        Tap("F2");
        ReplaceText(c.label.c_str());
        Tap("Return");
        Frames(3);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        if (c.box.empty())
            current = c.label;
        EXPECT_NE(Cast::Instance()->Find(("Game Elements|" + current).c_str()), nullptr) << c.label;
        EXPECT_EQ(browser->GetTree().GetEditItem(), nullptr) << "the edit ended";
    }
    SetMessageBoxHook(nullptr);
    // Saved and loaded, the name comes back as the tree shows it.
    ChooseMenuItem("File", "Save", browser);
    const std::string saved = game.Directory().ReadFile("game/settings/level05/settings.txt");
    EXPECT_NE(saved.find("\"Game Elements|Bed A/B\\C\""), std::string::npos);
}

// Paste into an element of another class changes nothing and says so in a box and in the messages window, which
// ends at the screen's edge with its newest line in view.
TEST_F(EditorDialogsTest, PasteIntoAnotherClassSaysSoAndTheMessagesStayInView)
{
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    ASSERT_NE(OpenBrowser(), nullptr);
    ChooseMenuItem("Debug", "Messages");
    CMessageWindow* messages = DebugWindows::Instance()->GetMessageWindow();
    ASSERT_TRUE(messages->IsWindowVisible());
    messages->SetWindowPos(420, 330, 0, 0, WND_NOSIZE);
    Frames(2);
    EXPECT_LE(messages->GetWindowRect().bottom, GetOverlaySize().y);
    // "Copy Settings" and "Paste Settings" are the context menu's first two rows, below the pointer.
    const std::pair<const char*, int> steps[] = {{"Barrier_1", 8}, {"metallkiste_1", 24}};
    for (auto [label, offset] : steps) {
        POINT row = BrowserRow(label);
        Click(row);
        DriveNextModalLoop([&] {
            Frames(3);
            Click(row.x + 30, row.y + offset);
        });
        RightClick(row);
    }
    Frames(3);
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("holds the settings of a Barrier, which cannot go into a"), std::string::npos) << boxes[0];
    const CListBox* list = messages->GetList();
    ASSERT_GT(list->GetCount(), 0);
    EXPECT_NE(list->GetText(list->GetCount() - 1).find("which cannot go into a"), std::string::npos)
        << list->GetText(list->GetCount() - 1);
    WritePicture("editor_paste_other_class.png");
}

// Every kind that the create dialog offers is made with the models the demo data holds.
TEST_F(EditorDialogsTest, EveryKindTheCreateDialogOffersFindsItsModels)
{
    DrawLevelSmall(true);
    CCreateGameElementDialog* create = OpenCreateDialog();
    ASSERT_NE(create, nullptr);
    auto* kinds = create->Item<CComboBox>(CCreateGameElementDialog::ID_CLASSES);
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->GetCount(), 20);
    const int members = Cast::Instance()->GetMemberCount();
    for (int i = 0; i < kinds->GetCount(); ++i) {
        kinds->Select(i);
        Click(At(create->GetDlgItem(CCreateGameElementDialog::ID_CREATE)));
    }
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members + 20);
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.find("Failed to load file"), std::string::npos) << line;
    WritePicture("editor_created_kinds.png");
}

// A click on the browser over the pause menu reaches only the browser; an explicit leave through the menu
// leaves, although showing the browser held the level.
TEST_F(EditorDialogsTest, ClicksOnTheBrowserStayThereAndLeavingTheMissionLeaves)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    ASSERT_TRUE(gamePaused) << "the browser holds the level";
    Click(700, 300);
    game.Tap("Escape");
    Frames(30);
    GameState* menu = MainProgram::Instance()->GetCurrentState();
    ASSERT_EQ(dynamic_cast<GameWW2*>(menu), nullptr) << "the pause menu is up";
    // "Leave mission" and "Resume" lie beneath the browser's left part.
    for (POINT onBrowser : {POINT{250, 507}, POINT{250, 245}}) {
        for (int click = 0; click < 3; ++click) {
            Click(onBrowser);
            Frames(20);
            EXPECT_EQ(MainProgram::Instance()->GetCurrentState(), menu);
        }
    }
    EXPECT_TRUE(browser->IsWindowVisible());
    WritePicture("editor_pause_menu_under_browser.png");

    Click(520, 507);
    Frames(60);
    EXPECT_EQ(GameWW2::Current(), nullptr) << "the level is left";
    EXPECT_FALSE(gamePaused) << "what follows the level runs";
    WritePicture("editor_left_mission.png");
}

namespace
{

// Level 2's waypoints are trigger areas.
class EditorWaypointDialogTest : public EditorPlay
{
protected:
    EditorWaypointDialogTest() : EditorPlay(2) {}
};

} // namespace

// A trigger area's settings open one column wide and scroll down, on the screen with their buttons, beside
// the browser as far as the screen leaves room.
TEST_F(EditorWaypointDialogTest, ATriggerAreaDialogOpensAtItsContentsWidthOnTheScreen)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    Click(BrowserRow("waypoint_1"), 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    RECT shown = dialog->GetWindowRect();
    EXPECT_EQ(shown.right - shown.left, 312);
    EXPECT_EQ(shown.bottom - shown.top, 600);
    EXPECT_GT(dialog->GetVerticalMaximum(), 0) << "the rest scrolls";
    EXPECT_LE(shown.bottom, GetOverlaySize().y);
    EXPECT_LE(shown.right, GetOverlaySize().x);
    EXPECT_GT(shown.right, browser->GetWindowRect().right) << "it leaves the browser's left part free";
    WritePicture("editor_trigger_area_dialog.png");
}
