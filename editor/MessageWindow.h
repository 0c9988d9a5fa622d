#pragma once

#include "platform/app/Dialog.h"

class CListBox;

// The messages window: the logged texts as list lines, the last line selected.
class CMessageWindow : public CDialog
{
public:
    static constexpr int ID_CLEAR = 1005;
    static constexpr int ID_LIST = 1006;
    // The most lines the list keeps: the newest.
    static constexpr int LINE_LIMIT = 1000;

    CMessageWindow();

    // Appends the text (at most 4095 characters) without one trailing newline and selects it; beyond LINE_LIMIT
    // lines the oldest goes.
    void AddMessage(const char* text);
    CListBox* GetList() const;

    bool OnCommand(int commandId, int code) override;
    void OnClose() override;
    void OnSize(int width, int height) override;

private:
    int lastWidth = 0;
    int lastHeight = 0;
};
