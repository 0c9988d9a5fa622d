#pragma once

#include "platform/app/Wnd.h"

#include <functional>
#include <memory>
#include <vector>

// A dialog made from a template: its controls are placed in dialog units, converted to pixels with the
// base units of the dialog font (x 1.5, y 1.625). A modeless dialog hides on OK, Cancel, Escape and its
// close box; a modal one ends its loop with the button's id. Enter presses the default button.

struct DialogControl {
    enum Kind {
        PUSH,
        DEFAULT_PUSH,
        CHECK_BOX,
        GROUP_BOX,
        LABEL,
        EDIT,
        MULTILINE_EDIT,
        COMBO_BOX,
        SORTED_COMBO_BOX,
        LIST_BOX
    };
    int id;
    Kind kind;
    const char* text;
    // Dialog units.
    int x, y, width, height;
};

struct DialogTemplate {
    const char* caption;
    // The client size in dialog units.
    int width, height;
    bool resizable;
    std::vector<DialogControl> controls;
};

int DluToPixelsX(int units);
int DluToPixelsY(int units);

class CDialog : public CWnd
{
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    ~CDialog() override;

    // A modeless dialog, hidden, with the parent as its owner; OnInitDialog runs before it returns.
    bool Create(CWnd* owner);
    // Shows the dialog and runs a loop that paints but skips the game's frames until the dialog ends.
    int DoModal();
    void EndDialog(int result);
    bool IsModal() const { return modal; }
    bool HasEnded() const { return ended; }

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    bool OnCommand(int commandId, int code) override;
    void OnClose() override { OnCancel(); }

    // The keys the dialog manager answers: Enter presses the default push button, Escape is Cancel.
    void PressEnter();
    void PressEscape();
    int GetDefaultId() const;

    template <class T> T* Item(int controlId) const { return static_cast<T*>(GetDlgItem(controlId)); }

protected:
    const DialogTemplate& dialogTemplate;

private:
    void CreateControls();

    std::vector<std::unique_ptr<CWnd>> templateControls;
    bool modal = false;
    bool ended = false;
    int result = 0;
};

// Test seam: while set, a modal dialog calls the hook instead of its loop; the hook ends the dialog.
void SetModalDialogHook(std::function<void(CDialog& dialog)> hook);
