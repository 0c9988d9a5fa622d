#include "editor/ObjectsBrowserTreeCtrl.h"

#include "engine/Debug.h"
#include "engine/MainProgram.h"
#include "engine/Object.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Menu.h"

#include <utility>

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

void ObjectsBrowserTreeCtrl::OnRButtonDown(unsigned, POINT point)
{
    itemBeforeRightClick = GetSelectedItem();
    SelectDropTarget(HitTest(point));
}

void ObjectsBrowserTreeCtrl::OnContextMenu(POINT screen)
{
    POINT origin = ClientToScreen(POINT{0, 0});
    HTREEITEM item = HitTest(POINT{screen.x - origin.x, screen.y - origin.y});
    if (!item)
        return;
    int chosen = TrackPopupMenu(*contextMenu.GetSubMenu(0), screen);
    // The highlight goes back to the item selected before the right click; the command may refill the tree.
    SelectDropTarget(std::exchange(itemBeforeRightClick, nullptr));
    if (chosen)
        OnCommand(chosen, 0);
}

void ObjectsBrowserTreeCtrl::OnBeginLabelEdit(HTREEITEM)
{
    LimitEditText(LABEL_LIMIT);
}

bool ObjectsBrowserTreeCtrl::OnEndLabelEdit(HTREEITEM item, const std::string& text)
{
    if (text.empty()) {
        DebugMessageBox("name is empty");
        return false;
    }
    Object* object = reinterpret_cast<Object*>(GetItemData(item));
    // Folders live only in the tree: their names change there alone.
    if (!object)
        return true;
    TVITEM edited{item, text.c_str()};
    return MainProgram::Instance()->Command("rename object", object, &edited) != 0;
}
