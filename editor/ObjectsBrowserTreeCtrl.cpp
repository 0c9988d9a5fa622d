/*
 * Shows the context menu of a tree item and turns its choices, and finished label edits, into
 * commands for the game state. An item's data holds the Object it stands for, or null for a
 * folder, and that null is what keeps folders away from the game state. A right press selects the
 * item before the menu opens, since OnCommand acts on the selection and not on the item under the
 * menu.
 */
#include "editor/ObjectsBrowserTreeCtrl.h"

#include "editor/UnkeptCharacters.h"
#include "engine/Debug.h"
#include "engine/MainProgram.h"
#include "engine/Object.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Menu.h"

ObjectsBrowserTreeCtrl::ObjectsBrowserTreeCtrl()
{
    contextMenu.LoadMenu({{"",
                           {{"Copy Settings", ID_COPY_SETTINGS},
                            {"Paste Settings", ID_PASTE_SETTINGS},
                            {"", 0, false, true},
                            {"Clone", ID_CLONE, false},
                            {"Delete", ID_DELETE}}}});
}

Object* ObjectsBrowserTreeCtrl::GetSelectedObject() const
{
    return reinterpret_cast<Object*>(GetItemData(GetSelectedItem()));
}

bool ObjectsBrowserTreeCtrl::OnCommand(int commandId, int code)
{
    // An id outside these four leaves the command null, and the base class gets it.
    const char* command = commandId == ID_COPY_SETTINGS    ? "copy settings"
                          : commandId == ID_PASTE_SETTINGS ? "paste settings"
                          : commandId == ID_CLONE          ? "clone object"
                          : commandId == ID_DELETE         ? "delete object"
                                                           : nullptr;
    if (!command)
        return CTreeCtrlX::OnCommand(commandId, code);
    // A folder stands for no object: nothing is sent for it.
    if (Object* object = GetSelectedObject()) {
        std::string text = GetItemText(GetSelectedItem());
        MainProgram::Instance()->Command(command, object, text.data());
    }
    return true;
}

// The pressed item is selected first, as tree views do: the menu's commands act on the item it was opened on,
// which is the one that shows highlighted.
void ObjectsBrowserTreeCtrl::OnRButtonDown(unsigned, POINT point)
{
    if (HTREEITEM item = HitTest(point))
        SelectItem(item);
}

void ObjectsBrowserTreeCtrl::OnContextMenu(POINT screen)
{
    // The menu point is in screen coordinates but HitTest wants client ones: with the client
    // origin at (300, 200), screen (340, 260) tests (40, 60).
    POINT origin = ClientToScreen(POINT{0, 0});
    HTREEITEM item = HitTest(POINT{screen.x - origin.x, screen.y - origin.y});
    if (!item)
        return;
    int chosen = TrackPopupMenu(*contextMenu.GetSubMenu(0), screen);
    // Zero means that nothing was chosen. Any other id takes the same path as a command sent from
    // outside.
    if (chosen)
        OnCommand(chosen, 0);
}

void ObjectsBrowserTreeCtrl::OnBeginLabelEdit(HTREEITEM)
{
    LimitEditText(LABEL_LIMIT);
}

// Returning false refuses the new name. The checks run before the folder test, so folders obey the
// same naming rules as objects.
bool ObjectsBrowserTreeCtrl::OnEndLabelEdit(HTREEITEM item, const std::string& text)
{
    if (text.empty()) {
        DebugMessageBox("name is empty");
        return false;
    }
    if (static_cast<int>(text.size()) > GetEditLimit()) {
        DebugMessageBox("name is longer than %d characters", GetEditLimit());
        return false;
    }
    std::string unkept = UnkeptCharacters(text);
    if (!unkept.empty()) {
        DebugMessageBox("name holds characters that the settings file or the editor cannot keep: %s", unkept.c_str());
        return false;
    }
    Object* object = reinterpret_cast<Object*>(GetItemData(item));
    // Folders live only in the tree: their names change there alone.
    if (!object)
        return true;
    // The item and its text are lent to the command for the length of this call only. A result of
    // 0 refuses the rename.
    TVITEM edited{item, text.c_str()};
    return MainProgram::Instance()->Command("rename object", object, &edited) != 0;
}
