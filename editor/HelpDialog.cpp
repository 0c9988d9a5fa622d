/*
 * Builds the help window from a fixed template and fills its text field once the dialog is
 * initialised.
 */
#include "editor/HelpDialog.h"

#include "platform/app/Controls.h"

namespace
{

const DialogTemplate HELP = {"Help",
                             425,
                             258,
                             false,
                             {{IDOK, DialogControl::PUSH, "OK", 368, 237, 50, 14},
                              {CHelpDialog::ID_TEXT, DialogControl::MULTILINE_EDIT, "", 7, 7, 411, 224}}};

} // namespace

// Lines end in "\r\n", the pair a Windows multiline edit control expects as a line break.
const char* const CHelpDialog::HELP_TEXT =
    "Help........\r\n\r\n\r\nEnemy placement:\r\n  1 move enemy+complete path mode\r\n  2 move path point mode\r\n"
    "  3 display areas mode\r\n\r\n  edit path\r\n    insert: new path point\r\n    delete: delete path point\r\n"
    "    pg.up: next path point\r\n    pg.down: prev. path point\r\n\r\n\r\n\r\n";

CHelpDialog::CHelpDialog() : CDialog(HELP) {}

bool CHelpDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CEdit* text = Item<CEdit>(ID_TEXT);
    // Read-only stops typing, while the text can still be scrolled and selected.
    text->SetReadOnly(true);
    text->SetWindowText(HELP_TEXT);
    return true;
}
