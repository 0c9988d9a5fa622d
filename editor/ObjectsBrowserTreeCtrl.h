#pragma once

#include "editor/TreeCtrlX.h"
#include "platform/app/Menu.h"

class Object;

// The objects browser's tree: its items' context menu and renaming, both sent to the game state.
class ObjectsBrowserTreeCtrl : public CTreeCtrlX
{
public:
    static constexpr int ID_COPY_SETTINGS = 0x8000;
    static constexpr int ID_PASTE_SETTINGS = 32769;
    static constexpr int ID_CLONE = 32770;
    static constexpr int ID_DELETE = 32771;
    static constexpr int LABEL_LIMIT = 127;

    ObjectsBrowserTreeCtrl();

    Object* GetSelectedObject() const;
    bool OnCommand(int commandId, int code) override;
    void OnRButtonDown(unsigned flags, POINT point) override;
    void OnContextMenu(POINT screen) override;

protected:
    void OnBeginLabelEdit(HTREEITEM item) override;
    bool OnEndLabelEdit(HTREEITEM item, const std::string& text) override;

private:
    CMenu contextMenu;
};
