/*
 * Drives the objects browser: the tree built from the Cast, the settings dialogs opened from it,
 * its menu commands, label edits, drags and its stored window position. The fixture fills the
 * shared Cast with four objects, and each test opens the browser and acts on it through the
 * handlers that window messages would reach. Changes to the game go out as commands, which the
 * recorder catches and can answer, while folders live in the tree alone. Events that may close a
 * dialog are wrapped in a DispatchScope.
 */
#include "editor/CreateGameElementDialog.h"
#include "editor/InputDialog.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/Cast.h"
#include "engine/Vector3.h"
#include "platform/app/CommonDialogs.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Messages.h"
#include "tests/BuildPaths.h"
#include "tests/editor/CommandRecorder.h"
#include "tests/editor/ListingObject.h"
#include "tests/editor/RegistryHome.h"
#include "tests/engine/LogTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

using Texts = std::vector<std::string>;

// Direct children only, in the order the tree shows them.
Texts ChildTexts(CTreeCtrl& tree, HTREEITEM parent)
{
    Texts texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

// The first direct child with this text, or null. Tests look items up again after a change,
// because refilling the tree makes new items and leaves old handles stale.
HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text)
            return item;
    }
    return nullptr;
}

// Notes the context menu's items as text, with a dash for a separator and a mark on disabled ones,
// and then returns the preset id as the user's choice. The default of 0 means that nothing was
// chosen.
struct MenuAnswer : CommonDialogResponder {
    bool ChooseColor(uint32_t&) override { return false; }
    bool ChooseFile(bool, std::string&, const std::string&) override { return false; }
    int TrackPopupMenu(const CMenu& menu, POINT) override
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            shown.push_back(menu.GetItem(i).separator
                                ? "-"
                                : menu.GetItem(i).text + (menu.GetItem(i).enabled ? "" : " (disabled)"));
        return chosen;
    }
    Texts shown;
    int chosen = 0;
};

class ObjectsBrowserTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // Only the crate gets a listing here. Calling an empty std::function throws, so a test
        // that may open the settings of another object gives that object a listing first.
        crate.listing = [this](Serializer* s) {
            s->BeginSection("Crate", "crate_1");
            s->Value("position", &position);
            s->EndSection();
        };
        // The Cast is shared by the whole process, so whatever an earlier test left is dropped
        // before these four go in.
        Cast::Instance()->Clear();
        Cast::Instance()->Add(&crate, "Game Elements|crate_1", false);
        // The last argument is what sets this object apart from the others: the tree marks it with
        // the overlay icon.
        Cast::Instance()->Add(&spawned, "Game Elements|crate_2", true);
        Cast::Instance()->Add(&nested, "A|B|C", false);
        Cast::Instance()->Add(&fog, "Fog", false);
    }
    void TearDown() override
    {
        // The Cast holds pointers to this fixture's members and has to let go of them before they
        // are destroyed.
        Cast::Instance()->Clear();
        LogTest::TearDown();
    }
    void Open()
    {
        // The tree control comes into being with the window, so it can be filled only after
        // Create.
        browser.Create(nullptr);
        browser.FillTree();
    }
    ObjectsBrowserTreeCtrl& Tree() { return browser.GetTree(); }
    HTREEITEM Elements() { return Child(Tree(), TVI_ROOT, "Game Elements"); }
    void DoubleClick(HTREEITEM item)
    {
        // Stands for the handling of one event. A dialog closed inside it is kept until the scope
        // ends, so code still running in that dialog does not lose its object.
        DispatchScope scope;
        // The notification names the control and the kind of click but no item, so the browser
        // goes by the selection, which has to be set first.
        Tree().SelectItem(item);
        NMHDR header{&Tree(), CObjectSettingsDialog::ID_TREE, NM_DBLCLK};
        browser.OnNotify(CObjectSettingsDialog::ID_TREE, &header);
    }
    void Command(int id)
    {
        DispatchScope scope;
        browser.OnCommand(id, 0);
    }

    RegistryHome registry;
    CommandRecorder recorder;
    Vector3 position{1, 2, 3};
    ListingObject crate;
    ListingObject spawned;
    ListingObject nested;
    ListingObject fog;
    CObjectSettingsDialog browser;
};

TEST_F(ObjectsBrowserTest, TheCastShowsInFoldersOfTheGroupBeforeTheFirstBar)
{
    for (auto* object : {&spawned, &nested, &fog})
        object->listing = [](Serializer*) {};
    Open();
    // The name is cut at its first bar: "A|B|C" becomes an item "B|C" in folder A, and "Fog",
    // having no bar, stands at the top level with no folder.
    EXPECT_EQ(ChildTexts(Tree(), TVI_ROOT), (Texts{"Game Elements", "A", "Fog"}));
    EXPECT_EQ(ChildTexts(Tree(), Elements()), (Texts{"crate_1", "crate_2"}));
    EXPECT_EQ(ChildTexts(Tree(), Child(Tree(), TVI_ROOT, "A")), (Texts{"B|C"}));
    EXPECT_EQ(Tree().GetItemState(Child(Tree(), Elements(), "crate_2"), TVIS_OVERLAYMASK), IndexToOverlayMask(1));
    EXPECT_EQ(Tree().GetItemState(Child(Tree(), Elements(), "crate_1"), TVIS_OVERLAYMASK), 0u);
    // An item carries its object's address, which is how a click on the tree finds its way back to
    // the object.
    EXPECT_EQ(Tree().GetItemData(Child(Tree(), TVI_ROOT, "Fog")), reinterpret_cast<intptr_t>(&fog));

    Command(CObjectSettingsDialog::ID_CREATE_FOLDER);
    // The second command adds nothing, since a folder named "New Folder" is already there.
    Command(CObjectSettingsDialog::ID_CREATE_FOLDER);
    EXPECT_EQ(ChildTexts(Tree(), TVI_ROOT), (Texts{"Game Elements", "A", "Fog", "New Folder"}));

    // The object sits in a folder that is still closed, so selecting it must open that folder as
    // well.
    browser.SelectObject(&spawned);
    EXPECT_EQ(Tree().GetSelectedItem(), Child(Tree(), Elements(), "crate_2"));
    EXPECT_TRUE(Tree().GetItemState(Elements(), TVIS_EXPANDED));
    EXPECT_EQ(Tree().GetImageList(), nullptr) << "no icon files, no icons";
}

TEST_F(ObjectsBrowserTest, IconsLoadUntilTheFirstMissingNumberAndSixteenIsTheOverlay)
{
    std::filesystem::create_directories("data/icons");
    // Numbers 0 to 16 make 17 files with no gap. Loading stops at the first missing number, so a
    // hole would cut off every icon after it, including the overlay at 16.
    for (int number = 0; number <= 16; ++number) {
        char name[40];
        snprintf(name, sizeof(name), "data/icons/icon%02d.bmp", number);
        std::filesystem::copy_file(std::filesystem::path(TEST_FIXTURES) / "editor" / "icon.bmp", name);
    }
    Open();
    ASSERT_NE(Tree().GetImageList(), nullptr);
    EXPECT_EQ(Tree().GetImageList()->GetImageCount(), 17);
    EXPECT_EQ(Tree().GetImageList()->GetOverlayImage(1), 16);
    // Reads the first pixel of the first icon: a value of 0 has no alpha, so the background colour
    // was masked out while loading.
    EXPECT_EQ(Tree().GetImageList()->GetPixels(0)[0], 0u) << "the green background is transparent";
}

TEST_F(ObjectsBrowserTest, ApplyWritesTheObjectAndReopeningReplacesTheDialogInPlace)
{
    Open();
    DoubleClick(Child(Tree(), Elements(), "crate_1"));
    ASSERT_EQ(browser.GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser.GetSettingsDialogs().front()->dialog.get();
    EXPECT_EQ(dialog->GetWindowText(), "crate_1");
    EXPECT_TRUE(dialog->IsWindowVisible());
    // A position has several fields after its label, and this is the first of them, x.
    ControlAfter<CEdit>(*dialog, "position")->SetWindowText("7");
    {
        DispatchScope scope;
        dialog->PressEnter();
    }
    EXPECT_EQ(position.x, 7.0f);

    // Moves the dialog without resizing it, to a place it would not get by default, so the check
    // on its successor below means something.
    dialog->SetWindowPos(120, 80, 0, 0, WND_NOSIZE);
    DoubleClick(Child(Tree(), Elements(), "crate_1"));
    ASSERT_EQ(browser.GetSettingsDialogs().size(), 1u);
    CInputDialog* replacement = browser.GetSettingsDialogs().front()->dialog.get();
    // The old dialog may be gone by now, so its pointer is compared but not followed. The new one
    // was made while the old one still existed, so the two addresses cannot be the same.
    EXPECT_NE(replacement, dialog);
    EXPECT_EQ(replacement->GetWindowRect().left, 120);
    EXPECT_EQ(replacement->GetWindowRect().top, 80);
}

// A count raised in the dialog rebuilds it from inside its own apply, and a popup child's dialog, opened
// from the old one, closes with it.
TEST_F(ObjectsBrowserTest, ARebuildFromApplyReplacesTheDialogAndClosesItsNestedDialogs)
{
    int count = 2;
    ListingObject part;
    float partValue = 1.0f;
    part.listing = [&](Serializer* s) { s->Value("value", &partValue); };
    // The count is read into a local and compared, and a difference is reported with the "changed"
    // hint. That report is what makes the browser rebuild the dialog after an apply. The "popup"
    // hint turns the part into a button with a dialog of its own.
    crate.listing = [&](Serializer* s) {
        s->BeginSection("Area", "crate_1");
        int read = count;
        s->Value("count", &read);
        if (read != count)
            s->Hint("changed", "");
        count = read;
        s->Hint("popup", "");
        s->Value("part", &part);
        s->EndSection();
    };
    Open();
    DoubleClick(Child(Tree(), Elements(), "crate_1"));
    CInputDialog* dialog = browser.GetSettingsDialogs().front()->dialog.get();
    {
        DispatchScope scope;
        // Opens the second dialog, which depends on the first: its button goes away when the first
        // is rebuilt.
        ControlAfter<CButton>(*dialog, "part")->Click();
    }
    ASSERT_EQ(browser.GetSettingsDialogs().size(), 2u);
    ControlAfter<CEdit>(*dialog, "count")->SetWindowText("3");
    {
        DispatchScope scope;
        // The click runs inside the dialog that it replaces. Apply writes 3, the listing reports
        // the change, and the browser closes this dialog and the part's and opens a new one, all
        // before the click returns. The scope keeps the old object alive, so IsCreated can still
        // be asked.
        dialog->Item<CButton>(CInputDialog::ID_APPLY)->Click();
        EXPECT_FALSE(dialog->IsCreated()) << "the old dialog is closed at once and deleted after the event";
    }
    EXPECT_EQ(count, 3);
    // One dialog is left, the rebuilt one; the part's dialog was closed and is not opened again.
    ASSERT_EQ(browser.GetSettingsDialogs().size(), 1u);
    EXPECT_NE(browser.GetSettingsDialogs().front()->dialog.get(), dialog);
}

// An object about to go takes its dialogs and those opened from them; other objects keep theirs.
TEST_F(ObjectsBrowserTest, ClosingAnObjectsSettingsClosesTheDialogsOpenedFromThem)
{
    ListingObject part;
    part.listing = [](Serializer*) {};
    fog.listing = [](Serializer*) {};
    crate.listing = [&](Serializer* s) {
        s->Hint("popup", "");
        s->Value("part", &part);
    };
    Open();
    DoubleClick(Child(Tree(), Elements(), "crate_1"));
    {
        DispatchScope scope;
        // The crate's dialog is the only one open at this point, so the front entry is the right
        // one to click in.
        ControlAfter<CButton>(*browser.GetSettingsDialogs().front()->dialog, "part")->Click();
    }
    DoubleClick(Child(Tree(), TVI_ROOT, "Fog"));
    ASSERT_EQ(browser.GetSettingsDialogs().size(), 3u);
    {
        DispatchScope scope;
        // Two of the three dialogs go: the crate's own and the part's, which was opened from it
        // although it shows another object. The one for Fog has no tie to the crate and stays.
        browser.CloseSettings(&crate);
    }
    ASSERT_EQ(browser.GetSettingsDialogs().size(), 1u);
    EXPECT_EQ(browser.GetSettingsDialogs().front()->object, &fog);
}

TEST_F(ObjectsBrowserTest, MenuCommandsGoToTheGameStateAndAFolderCountsAsNothingSelected)
{
    Open();
    std::vector<std::string> boxes;
    // Takes the place of the message box, which would otherwise wait for a user, and keeps its
    // text.
    SetMessageBoxHook([&](const char*, const char* text) { boxes.push_back(text); });
    Command(CObjectSettingsDialog::ID_EXPORT);
    // A folder is selected but has no object behind it, so the import is refused with the same
    // message as the export before it, when nothing was selected at all.
    Tree().SelectItem(Elements());
    Command(CObjectSettingsDialog::ID_IMPORT);
    Tree().SelectItem(Child(Tree(), Elements(), "crate_1"));
    Command(CObjectSettingsDialog::ID_EXPORT);
    Command(CObjectSettingsDialog::ID_SAVE);
    Command(CObjectSettingsDialog::ID_LOAD);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, (Texts{"Nothing selected", "Nothing selected"}));
    // The two refused commands are missing here: they stopped at the message box and sent nothing.
    EXPECT_EQ(recorder.Names(), (Texts{"export settings", "save settings", "load settings"}));
    // The object travels as a pointer along with its label, and the label comes without the folder
    // part of the name.
    EXPECT_EQ(recorder.Calls()[0].argument, &crate);
    EXPECT_EQ(recorder.Calls()[0].text, "crate_1");

    browser.ShowWindow(true);
    Command(CObjectSettingsDialog::ID_CLOSE);
    EXPECT_FALSE(browser.IsWindowVisible());
    Command(CObjectSettingsDialog::ID_CREATE_GAME_ELEMENT);
    EXPECT_TRUE(browser.GetCreateDialog()->IsWindowVisible());
}

TEST_F(ObjectsBrowserTest, TheContextMenuActsOnTheRightClickedObjectAndCloneCannotBeChosen)
{
    Open();
    // Opens the folder, so its items take up rows and Fog's row is no longer the one it would have
    // in a closed tree.
    Tree().EnsureVisible(Child(Tree(), Elements(), "crate_1"));
    // A different item is selected first, so the check after the right click shows that the click
    // itself moved the selection.
    Tree().SelectItem(Child(Tree(), Elements(), "crate_1"));
    MenuAnswer answer;
    answer.chosen = ObjectsBrowserTreeCtrl::ID_DELETE;
    SetCommonDialogResponder(&answer);
    std::vector<CTreeCtrl::Row> rows = Tree().GetRows();
    int fogRow = int(std::find_if(rows.begin(), rows.end(),
                                  [&](const CTreeCtrl::Row& row) { return Tree().GetItemText(row.item) == "Fog"; }) -
                     rows.begin());
    // A failed search gives the number of rows as its index, which this catches before a point is
    // made from it.
    ASSERT_LT(fogRow, int(rows.size()));
    // Mouse points are relative to the visible part, so the rows scrolled off the top are
    // subtracted; the 5 puts the point inside the row and not on its edge.
    POINT onFog{40, (fogRow - Tree().GetTopRow()) * CTreeCtrl::ROW_HEIGHT + 5};
    Tree().OnRButtonDown(0, onFog);
    EXPECT_EQ(Tree().GetSelectedItem(), Child(Tree(), TVI_ROOT, "Fog")) << "the right-clicked item";
    // The menu handler expects screen coordinates, unlike the button handler above.
    Tree().OnContextMenu(Tree().ClientToScreen(onFog));
    SetCommonDialogResponder(nullptr);
    EXPECT_EQ(answer.shown, (Texts{"Copy Settings", "Paste Settings", "-", "Clone (disabled)", "Delete"}));
    // Deleting is left to the game: the browser sends one command with the object and does not
    // remove the item itself.
    ASSERT_EQ(recorder.Names(), Texts{"delete object"});
    EXPECT_EQ(recorder.Calls()[0].argument, &fog);
}

TEST_F(ObjectsBrowserTest, ARenameKeepsTheLabelOnlyWhenTheGameStateTakesIt)
{
    Open();
    HTREEITEM item = Child(Tree(), TVI_ROOT, "Fog");
    // The refusal comes first, so the label is still "Fog" when the second round starts and both
    // answers begin from the same text.
    for (int answer : {0, 1}) {
        recorder.Answer(answer);
        Tree().SelectItem(item);
        Tree().EditLabel(item);
        EXPECT_EQ(Tree().GetEditLimit(), 127);
        Tree().GetEditText() = "Mist";
        // False ends the edit and keeps the typed text, true cancels it. Keeping it sends the
        // rename command, and the recorder's answer decides whether the new label stays.
        Tree().EndEditLabelNow(false);
        EXPECT_EQ(Tree().GetItemText(item), answer ? "Mist" : "Fog");
    }
    EXPECT_EQ(recorder.Calls().back().text, "Mist");
    EXPECT_EQ(recorder.Calls().back().argument, &fog);

    // Neither of the next two edits may send a command: the folder has no object to rename, and
    // the edit of the object is cancelled.
    size_t sent = recorder.Calls().size();
    HTREEITEM folder = Elements();
    Tree().EditLabel(folder);
    Tree().GetEditText() = "Props";
    Tree().EndEditLabelNow(false);
    EXPECT_EQ(Tree().GetItemText(folder), "Props") << "a folder is renamed in the tree alone";
    Tree().EditLabel(item);
    Tree().EndEditLabelNow(true);
    EXPECT_EQ(recorder.Calls().size(), sent);
}

TEST_F(ObjectsBrowserTest, DropsMoveItemsIntoFoldersButNeverIntoThemselves)
{
    Open();
    Tree().EnsureVisible(Child(Tree(), Elements(), "crate_1"));
    // Gives a point inside the item's row. It leaves out scrolling, so it holds only while the
    // tree shows its first row at the top. An item without a row gives a point far below the tree,
    // where no row can be hit.
    auto rowOf = [&](HTREEITEM item) {
        std::vector<CTreeCtrl::Row> rows = Tree().GetRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].item == item)
                return POINT{60, int(i) * CTreeCtrl::ROW_HEIGHT + 5};
        }
        return POINT{60, 1000};
    };
    // The press alone does not start a drag; the first move of 10 pixels does, and the second
    // carries the item to its target. The target point is worked out by the caller before the
    // press, while the rows are still in their old places.
    auto drag = [&](HTREEITEM item, POINT to) {
        POINT from = rowOf(item);
        Tree().OnLButtonDown(MK_LBUTTON, from);
        Tree().OnMouseMove(MK_LBUTTON, POINT{from.x + 10, from.y});
        Tree().OnMouseMove(MK_LBUTTON, to);
        Tree().OnLButtonUp(0, to);
    };
    drag(Child(Tree(), TVI_ROOT, "Fog"), rowOf(Child(Tree(), Elements(), "crate_2")));
    EXPECT_EQ(ChildTexts(Tree(), Elements()), (Texts{"crate_1", "crate_2", "Fog"})) << "onto an object: its folder";
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Fog");

    // The crate lies inside the dragged folder, so its folder is the dragged one. Moving it there
    // would cut the whole branch off from the tree, so the drop changes nothing.
    drag(Elements(), rowOf(Child(Tree(), Elements(), "crate_1")));
    EXPECT_EQ(ChildTexts(Tree(), TVI_ROOT), (Texts{"Game Elements", "A"})) << "never into itself";

    drag(Child(Tree(), Elements(), "Fog"), POINT{60, 180});
    EXPECT_EQ(ChildTexts(Tree(), TVI_ROOT), (Texts{"Game Elements", "A", "Fog"})) << "onto nothing: the top level";
    EXPECT_FALSE(Tree().IsDragging());

    // An element made during the drag refills the tree: the drag ends, the release moves nothing.
    POINT from = rowOf(Child(Tree(), Elements(), "crate_1"));
    Tree().OnLButtonDown(MK_LBUTTON, from);
    Tree().OnMouseMove(MK_LBUTTON, POINT{from.x + 10, from.y});
    ASSERT_TRUE(Tree().IsDragging());
    // Refilling deletes the item being dragged, so the drag has to end here, or the release below
    // would move an item that no longer exists.
    browser.FillTree();
    EXPECT_FALSE(Tree().IsDragging());
    // The release comes as the user lets go of the button after the refill. The crate staying in
    // its folder shows that it is no longer taken as a drop.
    Tree().OnLButtonUp(0, rowOf(Child(Tree(), TVI_ROOT, "Fog")));
    EXPECT_EQ(ChildTexts(Tree(), Elements()), (Texts{"crate_1", "crate_2"}));
}

TEST_F(ObjectsBrowserTest, AStoredPlaceIsRestoredAndTheFirstPlacingKeepsIt)
{
    uint8_t record[20] = {100, 0, 0, 0, 50, 0, 0, 0, 144, 1, 0, 0, 44, 1, 0, 0, 82, 3, 0, 0};
    HKEY key = RegistryCreateKey(WINDOW_POSITIONS_KEY);
    // Has to be stored before Open, because the window takes its position from the registry while
    // it is being created.
    RegistrySetBinary(key, "Objects Browser", record, sizeof(record));
    Open();
    EXPECT_EQ(browser.GetWindowRect().left, 100);
    EXPECT_EQ(browser.GetWindowRect().top, 50);
    uint8_t stored[20] = {};
    size_t size = 0;
    // Placing a window also stores its position, so the first placing could overwrite the record
    // with a default. The bytes at 0 and 4 follow the left and top edges, and looking at one byte
    // each is enough for numbers below 256.
    RegistryGetBinary(key, "Objects Browser", stored, sizeof(stored), size);
    EXPECT_EQ(stored[0], 100);
    EXPECT_EQ(stored[4], 50);
    // A later move is stored at once, without closing the browser, so the same key shows the new
    // position straight away.
    browser.SetWindowPos(30, 40, 0, 0, WND_NOSIZE);
    RegistryGetBinary(key, "Objects Browser", stored, sizeof(stored), size);
    RegistryCloseKey(key);
    EXPECT_EQ(stored[0], 30);
    EXPECT_EQ(stored[4], 40);
}

} // namespace
