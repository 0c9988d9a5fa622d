#pragma once

#include "platform/app/Dialog.h"

class CListBox;

// The messages window: every logged text as one list line, the last line selected; the newest lines up to
// the limit stay.
class CMessageWindow : public CDialog
{
public:
    static constexpr int ID_CLEAR = 1005;
    static constexpr int ID_LIST = 1006;
    static constexpr int LINE_LIMIT = 5000;

    CMessageWindow();

    // Appends the text (at most 4095 characters) without one trailing newline and selects it.
    void AddMessage(const char* text);
    CListBox* GetList() const;

    bool OnCommand(int commandId, int code) override;
    void OnClose() override;
    void OnSize(int width, int height) override;
    // A window reaching below the screen's edge ends there, so that its newest lines stay in view.
    void OnWindowPosChanged(int x, int y, int width, int height) override;

private:
    int lastWidth = 0;
    int lastHeight = 0;
};
