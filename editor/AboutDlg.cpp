/*
 * Lays out the about box from a fixed template, then attaches the link object to its address
 * label, which has its own number so that Item can find it.
 */
#include "editor/AboutDlg.h"

namespace
{

const DialogTemplate ABOUT = {
    "About Dunmarrow",
    220,
    70,
    false,
    {{0, DialogControl::LABEL, "Veskaline: Dunmarrow, Version 1.01", 10, 10, 200, 8},
     {0, DialogControl::LABEL, "The game and its editor.", 10, 22, 200, 8},
     {CAboutDlg::ID_LINK, DialogControl::LABEL, "https://dunmarrow.example.org/", 10, 36, 200, 8},
     {IDOK, DialogControl::DEFAULT_PUSH, "OK", 163, 50, 50, 14}}};

} // namespace

CAboutDlg::CAboutDlg() : CDialog(ABOUT) {}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    link.Attach(Item<CStatic>(ID_LINK));
    return true;
}
