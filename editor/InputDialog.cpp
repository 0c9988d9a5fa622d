/*
 * Builds a settings form at run time. Each Add method makes a row through MakeRow, and Advance
 * moves the next place down and lays the window out again. OnCommand finds a clicked row button by
 * its id, while OnApply reads the rows into their targets and reports refusals through the
 * callback or ShowHeldValues. Rows work on pointers to the caller's values, which must outlive
 * them. OnInitDialog resets the placement and the callback, so rows and callback are set after it.
 */
#include "editor/InputDialog.h"

#include "editor/ObjectSettingsDialog.h"
#include "editor/OrientationControl.h"
#include "editor/ParameterInput.h"
#include "engine/Color.h"
#include "engine/Globals.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Controls.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/Path.h"

#include <algorithm>

namespace
{

// These positions are provisional: Layout moves the buttons and the note below the rows.
const DialogTemplate INPUT_DIALOG = {
    "",
    298,
    214,
    true,
    {{CInputDialog::ID_OK, DialogControl::PUSH, "OK", 241, 193, 50, 14},
     {CInputDialog::ID_APPLY, DialogControl::DEFAULT_PUSH, "Apply", 180, 193, 50, 14},
     {CInputDialog::ID_AUTO_UPDATE, DialogControl::CHECK_BOX, "Auto Update", 7, 197, 56, 10},
     {CInputDialog::ID_NOT_KEPT, DialogControl::LABEL, "", 7, 210, 284, 8}}};

constexpr int COLUMN_WIDTH = 280;
constexpr int COLUMN_TOP = 5;
constexpr int TITLE_COLUMN_LIMIT = 500;
constexpr int COLUMN_LIMIT = 800;
constexpr int MAXIMUM_WIDTH = 800;
constexpr int MAXIMUM_HEIGHT = 600;
constexpr int NOTE_TOP = 46;
constexpr int NOTE_HEIGHT = 16;

String WithBackslashes(String path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The pieces joined by blanks into lines no wider than the width; a piece wider than that stands alone.
String WrappedText(const std::vector<String>& pieces, int width, int& lines)
{
    String wrapped;
    String line;
    lines = 1;
    for (const String& piece : pieces) {
        String longer = line.empty() ? piece : line + " " + piece;
        // The test for an empty line keeps a piece that is too wide from leaving a blank line
        // before it.
        if (!line.empty() && GetTextExtent(longer).x > width) {
            wrapped += line + "\n";
            ++lines;
            line = piece;
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

void MoveKeepingSize(CWnd* control, int x, int y)
{
    if (control)
        control->SetWindowPos(x, y, 0, 0, WND_NOSIZE | WND_NOZORDER);
}

} // namespace

String RelativeToStartDirectory(const String& chosenPath, const String& start)
{
    String chosen = WithBackslashes(chosenPath);
    String prefix = WithBackslashes(start);
    // With start "C:\Game\" the choice "C:/Game/data/a.bmp" becomes "data\a.bmp". The start must
    // end in a separator, or the result begins with one.
    if (!prefix.empty() && chosen.compare(0, prefix.size(), prefix) == 0)
        return String(chosen.substr(prefix.size()));
    return chosen;
}

CInputDialog::CInputDialog() : CScrollDialog(INPUT_DIALOG) {}

CInputDialog::~CInputDialog()
{
    for (auto& row : rows)
        row->DestroyControls();
    rows.clear();
}

bool CInputDialog::OnInitDialog()
{
    CScrollDialog::OnInitDialog();
    columnLeft = 20;
    nextRowTop = COLUMN_TOP;
    contentWidth = COLUMN_WIDTH;
    tallestColumn = 0;
    noteLines = 1;
    nextControlId = 20000;
    applyCallback = nullptr;
    applyUserData = nullptr;
    BringWindowToTop();
    return true;
}

template <class Row, class... Arguments>
Row* CInputDialog::MakeRow(int buttonKind, int buttonOffset, Arguments... arguments)
{
    // The offset counts the ids the row takes before its button's. A colour row that starts at
    // 20000 has its button at 20004.
    int buttonId = nextControlId + buttonOffset;
    auto row = std::make_unique<Row>(this, columnLeft, nextRowTop, arguments...);
    Row* made = row.get();
    rows.push_back(std::move(row));
    if (buttonKind)
        buttonRecords.push_back(ButtonRecord{buttonId, buttonKind, made});
    return made;
}

void CInputDialog::Advance(int height)
{
    nextRowTop += height;
    Layout();
}

void CInputDialog::AddFloat(const char* label, float* target, const char* format)
{
    MakeRow<ParameterInputFloat>(0, 0, label, target, format);
    Advance(20);
}

void CInputDialog::AddInt(const char* label, int* target, const char* format)
{
    MakeRow<ParameterInputInt>(0, 0, label, target, format);
    Advance(20);
}

void CInputDialog::AddBool(const char* label, bool* target)
{
    MakeRow<ParameterInputBool>(0, 0, label, target);
    Advance(20);
}

void CInputDialog::AddString(const char* label, String* target)
{
    MakeRow<ParameterInputString>(0, 0, label, target);
    Advance(24);
}

void CInputDialog::AddComboBox(const char* label, int* target, const std::vector<String>& items)
{
    MakeRow<ParameterInputComboBox>(0, 0, label, target, items);
    Advance(30);
}

void CInputDialog::AddColor(const char* label, Color* target)
{
    MakeRow<ParameterInputColor>(COLOR_CHOOSER, 4, label, target);
    // A colour with alpha takes 20 pixels more. The target is read here, so it must not be null.
    Advance(target->HasAlpha() ? 80 : 60);
}

void CInputDialog::AddVector(const char* label, Vector3* target)
{
    MakeRow<ParameterInputVector>(VECTOR, 4, label, target);
    Advance(60);
}

void CInputDialog::AddQuaternion(const char* label, Quaternion* target)
{
    MakeRow<ParameterInputQuaternion>(QUATERNION, 5, label, target);
    Advance(110);
}

void CInputDialog::AddFilename(const char* label, String* target, const char* filter)
{
    MakeRow<ParameterInputFilename>(FILE_CHOOSER, 2, label, target, filter);
    Advance(54);
}

void CInputDialog::AddButton(const char* label, const char* caption, Object* object, const char* name)
{
    MakeRow<ParameterInputButton>(CHILD_SETTINGS, 1, label, caption, object, name);
    Advance(24);
}

void CInputDialog::AddTitle(const char* text)
{
    // A title moves to a new column beyond 500, while plain rows run on to 800, so a section does
    // not begin near the bottom.
    if (nextRowTop > TITLE_COLUMN_LIMIT)
        NewColumn();
    // The extra gap separates a section from the rows above it; at the top of a column there are
    // none.
    if (nextRowTop != COLUMN_TOP)
        nextRowTop += 10;
    MakeRow<ParameterInputSpacer>(0, 0, text);
    Advance(26);
}

void CInputDialog::NewColumn()
{
    // The height of the finished column is kept before nextRowTop goes back to the top, because
    // Layout places the buttons below the tallest column.
    tallestColumn = std::max(tallestColumn, nextRowTop);
    contentWidth += COLUMN_WIDTH;
    nextRowTop = COLUMN_TOP;
    columnLeft += COLUMN_WIDTH;
    Layout();
}

void CInputDialog::Layout()
{
    // NewColumn calls Layout again, but with nextRowTop back at 5, so the nesting stops after one
    // level.
    if (nextRowTop > COLUMN_LIMIT)
        NewColumn();
    // Ten float rows end at 205. With a note of one line and room on the screen, the window is
    // then 312 by 317, its content 280 by 285, and the buttons stand at 225.
    int bottom = std::max(tallestColumn, nextRowTop);
    // Each side at its content's size up to the largest window; only the side that does not fit scrolls.
    int noteRoom = (noteLines - 1) * NOTE_HEIGHT;
    // On a small screen the largest window is the room below the menu bar: the rest scrolls, buttons included.
    POINT screen = GetOverlaySize();
    // A screen size of 0 leaves the fixed limits in force.
    int widest = screen.x > 0 ? std::min(MAXIMUM_WIDTH, int(screen.x)) : MAXIMUM_WIDTH;
    int tallest = screen.y > 0 ? std::min(MAXIMUM_HEIGHT, int(screen.y) - MENU_STRIP_HEIGHT) : MAXIMUM_HEIGHT;
    SetWindowPos(0, 0, std::min(contentWidth + 32, widest), std::min(bottom + 112 + noteRoom, tallest),
                 WND_NOMOVE | WND_NOZORDER);
    SetContentRect(RECT{0, 0, contentWidth, bottom + 80 + noteRoom});
    // The ranges follow the new content at once, also when the window kept its size.
    UpdateScrollBars();
    MoveKeepingSize(GetDlgItem(ID_AUTO_UPDATE), 10, bottom + 20);
    // Right of the "Auto Update" label, also in a dialog of one column.
    MoveKeepingSize(GetDlgItem(ID_APPLY), contentWidth - 160, bottom + 20);
    MoveKeepingSize(GetDlgItem(ID_OK), contentWidth - 80, bottom + 20);
    if (CWnd* note = GetDlgItem(ID_NOT_KEPT))
        note->SetWindowPos(10, bottom + NOTE_TOP, contentWidth - 20, NOTE_HEIGHT * noteLines, WND_NOZORDER);
}

void CInputDialog::SetApplyCallback(ApplyCallback callback, void* userData)
{
    applyCallback = callback;
    applyUserData = userData;
}

void CInputDialog::OnApply()
{
    refusedTexts.clear();
    for (auto& row : rows) {
        if (!row->ReadControl())
            refusedTexts.push_back(row->GetLabel());
        // Writing back at once replaces a refused text with the value the target holds.
        row->WriteControl();
    }
    // With a callback set, the note is not updated here. The callback can pass the object's
    // refusals to ShowHeldValues, which adds them to the refusedTexts collected above.
    if (applyCallback)
        applyCallback(applyUserData);
    else
        ShowHeldValues({});
}

void CInputDialog::ShowHeldValues(const std::vector<String>& refused)
{
    // The callback may have changed the targets since OnApply wrote the rows.
    for (auto& row : rows)
        row->WriteControl();
    std::vector<String> names = refusedTexts;
    names.insert(names.end(), refused.begin(), refused.end());
    // Broken between the names, so that the whole note shows also in a dialog of one column.
    std::vector<String> pieces;
    if (!names.empty())
        pieces.push_back("Refused, kept as shown:");
    // The comma belongs to the name before it, so a line never starts with one: "Speed" and "Mass"
    // give "Refused, kept as shown: Speed, Mass". Without names the text is empty and clears the
    // old note.
    for (size_t i = 0; i < names.size(); ++i)
        pieces.push_back(names[i] + (i + 1 < names.size() ? "," : ""));
    CWnd* label = GetDlgItem(ID_NOT_KEPT);
    if (!label)
        return;
    int lines = 1;
    label->SetWindowText(WrappedText(pieces, contentWidth - 20, lines));
    // The window height and the note's size depend on the line count, so it is stored before
    // Layout runs, and an unchanged count needs no new layout.
    if (lines != noteLines) {
        noteLines = lines;
        Layout();
    }
}

bool CInputDialog::OnCommand(int commandId, int code)
{
    if (code == BN_CLICKED) {
        auto record = std::find_if(buttonRecords.begin(), buttonRecords.end(),
                                   [commandId](const ButtonRecord& r) { return r.controlId == commandId; });
        if (record != buttonRecords.end()) {
            if (record->kind == COLOR_CHOOSER)
                ChooseColor(record->row);
            else if (record->kind == FILE_CHOOSER)
                ChooseFile(record->row);
            else if (record->kind == CHILD_SETTINGS && owner) {
                // The cast holds because only AddButton records CHILD_SETTINGS, and always with a
                // ParameterInputButton.
                auto* button = static_cast<ParameterInputButton*>(record->row);
                owner->OpenSettings(button->GetObject(), button->GetName().c_str(), this);
            }
        }
        if (commandId == ID_APPLY) {
            OnApply();
            return true;
        }
        if (commandId == ID_OK) {
            // OK only hides the window: nothing is applied, and the rows stay for the next
            // showing.
            ShowWindow(false);
            return true;
        }
    }
    return CScrollDialog::OnCommand(commandId, code);
}

bool CInputDialog::OnNotify(int idArg, NMHDR* header)
{
    // A notification from the orientation control applies the whole dialog, without a press of
    // Apply.
    if (idArg == OrientationControl::NOTIFY_ID) {
        OnApply();
        return true;
    }
    return CScrollDialog::OnNotify(idArg, header);
}

void CInputDialog::OnSetFocus()
{
    // Values may have changed while another window had the focus.
    for (auto& row : rows)
        row->WriteControl();
}

void CInputDialog::ChooseColor(ParameterInput* row)
{
    auto* colorRow = static_cast<ParameterInputColor*>(row);
    // Takes over what was typed but not yet applied, so the chooser opens with the colour in the
    // fields.
    colorRow->ReadControl();
    Color* color = colorRow->GetTarget();
    // Packed as 0xRRGGBB with fractions cut off: red 1, green 0.5 and blue 0 give 0xFF7F00, and
    // that green comes back as 127/255, about 0.498.
    uint32_t rgb = (uint32_t(color->r * 255.0f) & 0xFF) << 16 | (uint32_t(color->g * 255.0f) & 0xFF) << 8 |
                   (uint32_t(color->b * 255.0f) & 0xFF);
    if (!ChooseColorDialog(rgb))
        return;
    color->Set(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f);
    colorRow->WriteControl();
}

void CInputDialog::ChooseFile(ParameterInput* row)
{
    auto* fileRow = static_cast<ParameterInputFilename*>(row);
    fileRow->ReadControl();
    String& text = *fileRow->GetTarget();
    String initial = text;
    // A name without a backslash is taken to lie in the start directory, and an empty one gets a
    // placeholder name. The two are joined without adding a separator.
    if (text.find('\\') == String::npos)
        initial = startDirectory + (text.empty() ? String("select file") : text);
    std::string path = HostPath(initial);
    bool chosen = ChooseFileDialog(false, path, fileRow->GetFilter());
    // Set before the test for a cancelled choice, so that relative paths resolve from the start
    // directory whichever way the dialog ended.
    SetCurrentDirectory(HostPath(startDirectory).c_str());
    if (!chosen)
        return;
    text = RelativeToStartDirectory(String(path), startDirectory);
    fileRow->WriteControl();
}
