/*
 * Builds dialogs from templates and runs them. Create makes the window, then a control for each
 * template entry, then calls OnInitDialog. DoModal wraps this with a loop, or the hook if one is
 * set, that lasts until EndDialog stores the result and sets the ended flag. Button clicks, Enter
 * and Escape reach OnOK or OnCancel through OnCommand.
 */
#include "platform/app/Dialog.h"

#include "platform/app/Controls.h"
#include "platform/app/ModalLoop.h"

#include <utility>

namespace
{

std::function<void(CDialog&)>& ModalHook()
{
    static std::function<void(CDialog&)> hook;
    return hook;
}

RECT PixelRect(const DialogControl& control)
{
    int left = DluToPixelsX(control.x);
    int top = DluToPixelsY(control.y);
    // The size is converted apart from the position, so rounding can differ from converting the
    // far edge: x 1 and width 1 give left 1 and right 2, though 2 units alone convert to 3.
    return RECT{left, top, left + DluToPixelsX(control.width), top + DluToPixelsY(control.height)};
}

std::unique_ptr<CWnd> MakeControl(CWnd* dialog, const DialogControl& control)
{
    RECT rect = PixelRect(control);
    switch (control.kind) {
    case DialogControl::PUSH:
    case DialogControl::DEFAULT_PUSH:
    case DialogControl::CHECK_BOX:
    case DialogControl::GROUP_BOX: {
        // Indexed by the template's kind, so the order here must match the first four values of
        // DialogControl::Kind.
        const CButton::Kind kinds[] = {CButton::PUSH, CButton::DEFAULT_PUSH, CButton::CHECK_BOX, CButton::GROUP_BOX};
        auto button = std::make_unique<CButton>();
        button->Create(dialog, control.id, control.text, rect, kinds[control.kind]);
        return button;
    }
    case DialogControl::LABEL: {
        auto label = std::make_unique<CStatic>();
        label->Create(dialog, control.id, control.text, rect);
        return label;
    }
    case DialogControl::EDIT:
    case DialogControl::MULTILINE_EDIT: {
        auto edit = std::make_unique<CEdit>();
        edit->Create(dialog, control.id, rect, control.kind == DialogControl::MULTILINE_EDIT);
        edit->SetWindowText(control.text);
        return edit;
    }
    case DialogControl::COMBO_BOX:
    case DialogControl::SORTED_COMBO_BOX: {
        auto combo = std::make_unique<CComboBox>();
        combo->Create(dialog, control.id, rect, control.kind == DialogControl::SORTED_COMBO_BOX);
        return combo;
    }
    case DialogControl::LIST_BOX: {
        auto list = std::make_unique<CListBox>();
        list->Create(dialog, control.id, rect);
        return list;
    }
    }
    return nullptr;
}

} // namespace

int DluToPixelsX(int units)
{
    // Multiplying first keeps the fraction until the final division, which truncates: 7 units
    // become 21 / 2 = 10 pixels.
    return units * 3 / 2;
}

int DluToPixelsY(int units)
{
    return units * 13 / 8;
}

CDialog::CDialog(const DialogTemplate& dialogTemplate) : dialogTemplate(dialogTemplate) {}

CDialog::~CDialog()
{
    DestroyWindow();
}

bool CDialog::Create(CWnd*)
{
    unsigned style = WND_CAPTION | (dialogTemplate.resizable ? WND_RESIZABLE : 0);
    int width = DluToPixelsX(dialogTemplate.width);
    int height = DluToPixelsY(dialogTemplate.height) + CAPTION_HEIGHT;
    if (!CreateWnd(nullptr, 0, dialogTemplate.caption, RECT{0, 0, width, height}, style)) {
        return false;
    }
    // The controls must exist before OnInitDialog, which can then reach them through Item. The
    // flag is cleared before it too, so an EndDialog called in there is not lost.
    CreateControls();
    ended = false;
    OnInitDialog();
    return true;
}

void CDialog::CreateControls()
{
    for (const DialogControl& control : dialogTemplate.controls) {
        templateControls.push_back(MakeControl(this, control));
    }
}

int CDialog::DoModal()
{
    // Set before Create, so that an EndDialog during OnInitDialog does not take the modeless path
    // and hide the window.
    modal = true;
    // A loop that a close of the program ends is a cancel.
    result = IDCANCEL;
    if (!Create(nullptr)) {
        return -1;
    }
    CenterWindow();
    ShowWindow(true);
    SetFocus();
    if (ModalHook()) {
        ModalHook()(*this);
    } else {
        RunModalLoop([this] { return ended; });
    }
    DestroyWindow();
    modal = false;
    return result;
}

void CDialog::EndDialog(int dialogResult)
{
    result = dialogResult;
    ended = true;
    // A modal dialog stays shown here; DoModal destroys it once its loop or hook returns.
    if (!modal) {
        ShowWindow(false);
    }
}

bool CDialog::OnCommand(int commandId, int code)
{
    if (code != BN_CLICKED) {
        return false;
    }
    if (commandId == IDOK) {
        OnOK();
        return true;
    }
    if (commandId == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

int CDialog::GetDefaultId() const
{
    for (const DialogControl& control : dialogTemplate.controls) {
        if (control.kind == DialogControl::DEFAULT_PUSH) {
            return control.id;
        }
    }
    return IDOK;
}

void CDialog::PressEnter()
{
    // Going through Click means a disabled default button ignores Enter. Only a dialog without
    // that control sends the command directly.
    CButton* button = Item<CButton>(GetDefaultId());
    if (button) {
        button->Click();
    } else {
        OnCommand(IDOK, BN_CLICKED);
    }
}

void CDialog::PressEscape()
{
    OnCommand(IDCANCEL, BN_CLICKED);
}

void SetModalDialogHook(std::function<void(CDialog&)> hook)
{
    ModalHook() = std::move(hook);
}
