#pragma once

#include "editor/WindowPosition.h"
#include "platform/app/Dialog.h"

class CComboBox;

// Lists the game-element classes; "Create" asks the game state for an element of the chosen one.
class CCreateGameElementDialog : public CDialog
{
public:
    static constexpr int ID_CREATE = 1060;
    static constexpr int ID_CLASSES = 1059;

    CCreateGameElementDialog();

    CComboBox* GetClasses() const;
    bool OnInitDialog() override;
    bool OnCommand(int commandId, int code) override;
    void OnWindowPosChanged(int x, int y, int width, int height) override;

private:
    WindowPosition windowPosition;
    // Changes are stored once the saved place was restored, so the first placing keeps the record.
    bool restored = false;
};
