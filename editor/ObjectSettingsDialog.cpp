/*
 * Shows the cast as a tree of folders and objects, and opens a settings dialog for a
 * double-clicked object. A record in settingsDialogs ties such a dialog to its object, its
 * serializer and the dialog it was opened from. OpenSettings fills a record by a writing pass,
 * ApplySettings reads the edits back into the object, and CloseRecord removes a record together
 * with those opened from it. Opening and closing change the list, so loops over it start again or
 * work from copies. Objects are held by plain pointer: CloseSettings has to come before one is
 * deleted.
 */
#include "editor/ObjectSettingsDialog.h"

#include "editor/CreateGameElementDialog.h"
#include "editor/InputDialog.h"
#include "editor/InputDialogSerializer.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/MainProgram.h"
#include "engine/Object.h"
#include "engine/Tokenizer.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{

const DialogTemplate OBJECTS_BROWSER = {"Objects Browser", 200, 280, true, {}};

constexpr int ICON_SIZE = 20;
constexpr uint32_t ICON_MASK = 0x00FF00;
constexpr int OVERLAY_ICON = 16;
constexpr int FOLDER_IMAGE = 0;
constexpr int OBJECT_IMAGE = 1;

// Calls the visit with every item below the parent that has children, and its folder path ("A|B").
void ForEachFolder(const CTreeCtrl& tree, HTREEITEM parent, const String& path,
                   const std::function<void(HTREEITEM, const String&)>& visit)
{
    // A folder is told from an object by having children, so an empty folder is not visited.
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (!tree.ItemHasChildren(item))
            continue;
        String itemPath = path + String(tree.GetItemText(item));
        visit(item, itemPath);
        ForEachFolder(tree, item, itemPath + "|", visit);
    }
}

// A new settings dialog stands beside the window it was opened from: right of it where it fits, else left of
// it, else at the screen's right edge; its top level with the window's where the screen leaves room.
void PlaceBeside(CWnd& dialog, const CWnd& anchor)
{
    RECT beside = anchor.GetWindowRect();
    RECT own = dialog.GetWindowRect();
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    POINT screen = GetOverlaySize();
    int x = beside.right;
    int y = beside.top;
    // Take a dialog 400 wide on a screen of 800. Beside a window from 100 to 300 it stands at 300.
    // One from 500 to 700 has no room on its right, so the dialog goes to 500 - 400 = 100. One
    // from 200 to 600 has none on either side, and the dialog goes to 800 - 400 = 400, over the
    // window.
    if (screen.x > 0 && x + width > screen.x)
        x = beside.left >= width ? beside.left - width : std::max(0, int(screen.x) - width);
    // A tall dialog moves up so that its buttons stay on the screen, but not over the menu bar.
    if (screen.y > 0 && y + height > screen.y)
        y = std::max(MENU_STRIP_HEIGHT, int(screen.y) - height);
    dialog.SetWindowPos(x, y, 0, 0, WND_NOSIZE | WND_NOZORDER);
}

} // namespace

SettingsDialogRecord::~SettingsDialogRecord()
{
    // The rows point into the serializer's entries: the dialog goes first.
    dialog.reset();
    serializer.reset();
}

CObjectSettingsDialog::CObjectSettingsDialog()
    : CDialog(OBJECTS_BROWSER), windowPosition("Objects Browser", WINDOW_POSITIONS_KEY),
      createDialog(std::make_unique<CCreateGameElementDialog>())
{
    browserMenu.LoadMenu(
        {{"File",
          {{"Load", ID_LOAD}, {"Save", ID_SAVE}, {"Import", ID_IMPORT}, {"Export", ID_EXPORT}, {"Close", ID_CLOSE}}},
         {"Edit", {{"Create Folder", ID_CREATE_FOLDER}, {"Create Game Element", ID_CREATE_GAME_ELEMENT}}}});
    SetMenu(&browserMenu);
    createDialog->Create(nullptr);
}

CObjectSettingsDialog::~CObjectSettingsDialog()
{
    // The window goes while this class's overrides still work: in the base's destructor OnDestroy
    // would no longer be reached here, and the members it clears would be gone.
    DestroyWindow();
    createDialog.reset();
}

bool CObjectSettingsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    tree.Create(this, ID_TREE, GetClientRect());
    LoadIcons();
    // restored is still false, so OnWindowPosChanged ignores this move to the corner and does not
    // save it over the stored position that Restore is about to use.
    SetWindowPos(0, 0, 0, 0, WND_NOSIZE);
    windowPosition.Restore(this);
    restored = true;
    return true;
}

void CObjectSettingsDialog::LoadIcons()
{
    imageList.Create(ICON_SIZE, ICON_SIZE);
    iconBitmaps.clear();
    // Stops at the first number without a file, so an image's index equals its file number:
    // folders show icon00 and objects icon01. A gap in the numbers leaves out the icons after it.
    for (int number = 0;; ++number) {
        CBitmap bitmap;
        if (!bitmap.LoadFromFile(HostPath(FormatString("data\\icons\\icon%02d.bmp", number)), ICON_SIZE, ICON_SIZE))
            break;
        imageList.Add(bitmap, ICON_MASK);
        iconBitmaps.push_back(std::move(bitmap));
    }
    imageList.SetOverlayImage(OVERLAY_ICON, 1);
    tree.SetImageList(imageList.GetImageCount() > 0 ? &imageList : nullptr);
}

// The folders that were open open again, and the rows stay where they were scrolled to.
void CObjectSettingsDialog::FillTree()
{
    // The items do not survive the refill, so open folders are remembered by path, not by handle.
    std::set<String> open;
    ForEachFolder(tree, TVI_ROOT, "", [this, &open](HTREEITEM item, const String& path) {
        if (tree.GetItemState(item, TVIS_EXPANDED))
            open.insert(path);
    });
    int topRow = tree.GetTopRow();
    tree.DeleteAllItems();
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); ++i) {
        CastMember* member = cast->GetMember(i);
        String name = member->GetName();
        size_t bar = name.find('|');
        // "Lights|Lamp" goes into the folder "Lights" as "Lamp". The cut is at the first bar:
        // "A|B|C" becomes "B|C" in the folder "A".
        HTREEITEM item = bar == String::npos
                             ? InsertItem("", name, OBJECT_IMAGE, member->GetObject())
                             : InsertItem(name.substr(0, bar), name.substr(bar + 1), OBJECT_IMAGE, member->GetObject());
        tree.SetItemState(item, member->IsDynamic() ? IndexToOverlayMask(1) : 0, TVIS_OVERLAYMASK);
    }
    ForEachFolder(tree, TVI_ROOT, "", [this, &open](HTREEITEM item, const String& path) {
        if (open.count(path))
            tree.Expand(item, true);
    });
    // Done last, since the row at the top depends on which folders are open again.
    tree.ScrollLines(topRow - tree.GetTopRow());
}

HTREEITEM CObjectSettingsDialog::InsertItem(const String& folderPath, const String& text, int image, Object* object)
{
    HTREEITEM item = tree.InsertItem(text, image, image, FindOrCreateFolder(folderPath));
    tree.SetItemData(item, reinterpret_cast<intptr_t>(object));
    return item;
}

HTREEITEM CObjectSettingsDialog::FindOrCreateFolder(const String& path)
{
    HTREEITEM parent = TVI_ROOT;
    // The names at every "|", empty parts dropped.
    Tokenizer names(path, "|");
    // At each level an item with the wanted text is reused, so asking twice for a path gives the
    // same item. An empty path gives the root.
    for (const String& name : names.GetTokens()) {
        HTREEITEM found = tree.GetChildItem(parent);
        while (found && tree.GetItemText(found) != name)
            found = tree.GetNextSiblingItem(found);
        parent = found ? found : tree.InsertItem(name, FOLDER_IMAGE, FOLDER_IMAGE, parent);
    }
    return parent;
}

void CObjectSettingsDialog::SelectObject(Object* object)
{
    HTREEITEM item = tree.GetRootItem();
    while (item) {
        if (tree.GetItemData(item) == reinterpret_cast<intptr_t>(object)) {
            tree.SelectItem(item);
            tree.EnsureVisible(item);
            return;
        }
        if (HTREEITEM child = tree.GetChildItem(item)) {
            item = child;
            continue;
        }
        // With no child to go into, climb until an item has a next sibling. Past the last
        // top-level item this gives null, and the walk ends with the selection unchanged.
        while (item && !tree.GetNextSiblingItem(item))
            item = tree.GetParentItem(item);
        item = item ? tree.GetNextSiblingItem(item) : nullptr;
    }
}

void CObjectSettingsDialog::OpenSettings(Object* object, const char* name, CInputDialog* opener)
{
    String title = name;
    auto earlier = settingsDialogs.end();
    SettingsDialogRecord* parent = nullptr;
    // earlier becomes the record this object already has, which the new one will replace; parent
    // becomes the record of the opener.
    for (auto it = settingsDialogs.begin(); it != settingsDialogs.end(); ++it) {
        if ((*it)->object == object)
            earlier = it;
        if (opener && (*it)->dialog.get() == opener)
            parent = it->get();
    }

    auto record = std::make_unique<SettingsDialogRecord>();
    record->browser = this;
    record->object = object;
    record->name = title;
    record->dialog = std::make_unique<CInputDialog>();
    record->dialog->Create(nullptr);
    record->dialog->SetWindowText(title);
    record->serializer = std::make_unique<InputDialogSerializer>(record->dialog.get());
    record->serializer->SetWriting(true);
    object->Serialize(record->serializer.get(), title.c_str());
    // The callback holds the record's address, which stays the same when the unique_ptr is moved
    // into the list.
    record->dialog->SetApplyCallback(ApplySettings, record.get());
    record->dialog->SetOwner(this);
    record->dialog->ShowWindow(true);
    record->dialog->BringWindowToTop();

    if (earlier == settingsDialogs.end()) {
        PlaceBeside(*record->dialog, opener ? static_cast<const CWnd&>(*opener) : *this);
        record->parent = parent;
        settingsDialogs.push_back(std::move(record));
        return;
    }
    RECT old = (*earlier)->dialog->GetWindowRect();
    // The new record takes over the old one's parent and not the old one itself, so closing the
    // old one below takes along the dialogs opened from it but not its replacement.
    record->parent = (*earlier)->parent;
    record->dialog->SetWindowPos(old.left, old.top, 0, 0, WND_NOSIZE | WND_NOZORDER);
    settingsDialogs.insert(earlier, std::move(record));
    CloseRecord(earlier);
}

void CObjectSettingsDialog::CloseSettings(Object* object)
{
    for (auto it = settingsDialogs.begin(); it != settingsDialogs.end();) {
        if ((*it)->object != object) {
            ++it;
            continue;
        }
        CloseRecord(it);
        // CloseRecord may have erased other records as well, the next one included, so the search
        // starts again.
        it = settingsDialogs.begin();
    }
}

void CObjectSettingsDialog::RefreshSettings(Object* object)
{
    // OpenSettings inserts and erases records, so it is called after the walk, from copies of the
    // object and the name.
    std::vector<std::pair<Object*, String>> rebuilt;
    for (const auto& record : settingsDialogs) {
        // A dialog the designer closed stays closed: opened again, it is made anew.
        if ((object && record->object != object) || !record->dialog->IsWindowVisible())
            continue;
        record->serializer->Refresh(record->object);
        record->dialog->ShowHeldValues({});
        if (!record->serializer->LinedUp())
            rebuilt.emplace_back(record->object, record->name);
    }
    // A rebuilt dialog closes those opened from it, so each is looked for again.
    for (const auto& [changed, name] : rebuilt) {
        bool open = std::any_of(settingsDialogs.begin(), settingsDialogs.end(),
                                [changed = changed](const auto& record) { return record->object == changed; });
        if (open)
            OpenSettings(changed, name.c_str());
    }
}

void CObjectSettingsDialog::CloseRecord(std::list<std::unique_ptr<SettingsDialogRecord>>::iterator record)
{
    SettingsDialogRecord* closing = record->get();
    closing->dialog->DestroyWindow();
    // Released before the erase, which would otherwise delete the record at once. closing can thus
    // still be used below to find the dialogs opened from it; the recursion finds those opened
    // from them in turn.
    SettingsDialogRecord* released = record->release();
    settingsDialogs.erase(record);
    // The record may be the one whose apply is running: it goes once the event is handled.
    DeleteAfterDispatch([released] { delete released; });
    for (auto it = settingsDialogs.begin(); it != settingsDialogs.end();) {
        auto next = std::next(it);
        if ((*it)->parent == closing) {
            CloseRecord(it);
            next = settingsDialogs.begin();
        }
        it = next;
    }
}

void CObjectSettingsDialog::ApplySettings(void* userData)
{
    auto* record = static_cast<SettingsDialogRecord*>(userData);
    // With writing left on, the object would list its values anew instead of taking the edits.
    // Rewind then puts the cursor on the first entry and drops hints left from before.
    record->serializer->SetWriting(false);
    record->serializer->Rewind();
    record->object->Serialize(record->serializer.get(), "Unknown");
    // Asked before Refresh, which rewinds and so clears the flag. A "changed" hint in the listing
    // has the whole dialog made anew; that closes this record, so nothing more is done with it.
    if (record->serializer->HasChanged()) {
        String name = record->name;
        record->browser->OpenSettings(record->object, name.c_str());
        return;
    }
    // The object may refuse a value (a count out of its range): the fields show what it holds.
    record->dialog->ShowHeldValues(record->serializer->Refresh(record->object));
}

void CObjectSettingsDialog::SendWithSelection(const char* command)
{
    Object* object = tree.GetSelectedObject();
    // A folder is no object: it counts as nothing selected.
    if (!object) {
        DebugMessageBox("Nothing selected");
        return;
    }
    // Command gets a pointer into this local text, good until the call returns.
    std::string text = tree.GetItemText(tree.GetSelectedItem());
    MainProgram::Instance()->Command(command, object, text.data());
}

bool CObjectSettingsDialog::OnCommand(int commandId, int code)
{
    switch (commandId) {
    case ID_LOAD:
        MainProgram::Instance()->Command("load settings", nullptr, nullptr);
        return true;
    case ID_SAVE:
        MainProgram::Instance()->Command("save settings", nullptr, nullptr);
        return true;
    case ID_IMPORT:
        SendWithSelection("import settings");
        return true;
    case ID_EXPORT:
        SendWithSelection("export settings");
        return true;
    case ID_CLOSE:
        ShowWindow(false);
        return true;
    case ID_CREATE_FOLDER:
        // Chosen a second time, this finds the first folder again and makes no other.
        FindOrCreateFolder("New Folder");
        return true;
    case ID_CREATE_GAME_ELEMENT:
        createDialog->ShowWindow(true);
        createDialog->BringWindowToTop();
        return true;
    default:
        return CDialog::OnCommand(commandId, code);
    }
}

bool CObjectSettingsDialog::OnNotify(int idArg, NMHDR* header)
{
    if (idArg != ID_TREE || header->code != NM_DBLCLK)
        return CDialog::OnNotify(idArg, header);
    HTREEITEM item = tree.GetSelectedItem();
    if (Object* object = tree.GetSelectedObject())
        OpenSettings(object, tree.GetItemText(item).c_str());
    return true;
}

void CObjectSettingsDialog::OnWindowPosChanged(int x, int y, int width, int height)
{
    if (!restored)
        return;
    windowPosition.Update(x, y, width, height);
    windowPosition.Save();
}

void CObjectSettingsDialog::OnSize(int width, int height)
{
    if (tree.IsCreated())
        tree.SetWindowPos(0, 0, width, height, WND_NOZORDER);
}

void CObjectSettingsDialog::OnDestroy()
{
    iconBitmaps.clear();
    // Closing one record can take others with it, so the front one is closed until none is left.
    while (!settingsDialogs.empty())
        CloseRecord(settingsDialogs.begin());
    imageList.Create(ICON_SIZE, ICON_SIZE);
    restored = false;
}
