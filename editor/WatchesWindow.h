#pragma once

#include "platform/app/Dialog.h"

class CButton;
class CComboBox;
class CListBox;

// The watches window: the lines of the selected group's watches in registration order; a refresh replaces
// only the lines whose text changed. With "HUD" ticked every line also goes to the status text.
class CWatchesWindow : public CDialog
{
public:
    static constexpr int ID_GROUPS = 1007;
    static constexpr int ID_LIST = 1008;
    static constexpr int ID_UPDATE = 1009;
    static constexpr int ID_LOCK = 1010;
    static constexpr int ID_HUD = 1052;

    CWatchesWindow();

    // The item data of the group of that name, which is appended when it is new.
    int AddGroup(const char* name);
    void UpdateWatches(bool rebuild);

    CComboBox* GetGroups() const;
    CListBox* GetList() const;
    CButton* GetHud() const;
    CButton* GetLock() const;

    bool OnInitDialog() override;
    bool OnCommand(int commandId, int code) override;
    void OnClose() override;
    void OnSize(int width, int height) override;

private:
    int lastWidth = 0;
    int lastHeight = 0;
    int selectedGroup = 0;
};
