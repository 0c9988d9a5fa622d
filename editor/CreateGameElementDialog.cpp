/*
 * Lists the names known to the element factory and sends the selected one to the main program as a
 * command. Create leaves the dialog open, so several elements can be made in turn, while other
 * commands go to the base class.
 */
#include "editor/CreateGameElementDialog.h"

#include "engine/Factories.h"
#include "engine/MainProgram.h"
#include "platform/app/Controls.h"

namespace
{

const DialogTemplate CREATE_GAME_ELEMENT = {
    "Create Game Element",
    200,
    69,
    false,
    {{IDOK, DialogControl::PUSH, "OK", 143, 48, 50, 14},
     {CCreateGameElementDialog::ID_CREATE, DialogControl::PUSH, "Create", 143, 7, 50, 14},
     {CCreateGameElementDialog::ID_CLASSES, DialogControl::SORTED_COMBO_BOX, "", 7, 7, 128, 100}}};

} // namespace

CCreateGameElementDialog::CCreateGameElementDialog()
    : CDialog(CREATE_GAME_ELEMENT), windowPosition("Create Game Element", WINDOW_POSITIONS_KEY)
{
}

CComboBox* CCreateGameElementDialog::GetClasses() const
{
    return Item<CComboBox>(ID_CLASSES);
}

bool CCreateGameElementDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CComboBox* classes = GetClasses();
    classes->ResetContent();
    int number = 0;
    // AddString returns the place the sorted box gave the name, and the item data keeps its number
    // in factory order. With "Tree" then "Box", Box comes first but carries 1.
    for (const String& name : GameElementFactory::Instance()->GetNames())
        classes->SetItemData(classes->AddString(name), number++);
    classes->SetCurSel(0);
    windowPosition.Restore(this);
    restored = true;
    return true;
}

bool CCreateGameElementDialog::OnCommand(int commandId, int code)
{
    if (commandId == ID_CREATE && code == BN_CLICKED) {
        int selection = GetClasses()->GetCurSel();
        // A negative selection means nothing is chosen, as with an empty list, and no command is
        // sent.
        if (selection >= 0) {
            String name = GetClasses()->GetText(selection);
            MainProgram::Instance()->Command("create game element", name.data(), nullptr);
        }
        return true;
    }
    return CDialog::OnCommand(commandId, code);
}

void CCreateGameElementDialog::OnWindowPosChanged(int x, int y, int width, int height)
{
    if (!restored)
        return;
    windowPosition.Update(x, y, width, height);
    windowPosition.Save();
}
