#pragma once

#include "platform/app/Dialog.h"

// The help text about the editor's placement keys, shown modally.
class CHelpDialog : public CDialog
{
public:
    static constexpr int ID_TEXT = 1066;
    static const char* const HELP_TEXT;

    CHelpDialog();
    bool OnInitDialog() override;
};
