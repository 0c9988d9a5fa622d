#pragma once

#include "editor/HyperLink.h"
#include "platform/app/Dialog.h"

// The application's about box, with its web address as a link.
class CAboutDlg : public CDialog
{
public:
    static constexpr int ID_LINK = 1056;

    CAboutDlg();
    bool OnInitDialog() override;
    CHyperLink& GetLink() { return link; }

private:
    CHyperLink link;
};
