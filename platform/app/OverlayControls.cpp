/*
 * Draws a window's controls with ImGui, DrawControl choosing the way by each control's dynamic
 * type. What the user does is not applied while drawing: clicks, edits, selections and pointer
 * messages are queued as closures that carry this frame's values and run after the pass. Trees,
 * owner-drawn buttons and links handle the pointer themselves, so an invisible button finds the
 * hover for them and DeliverPointer turns ImGui's mouse state into window messages. The text field
 * being typed in is remembered between frames in one shared record.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/Controls.h"
#include "platform/app/Dialog.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/TreeCtrl.h"
#include "platform/os/Messages.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace Overlay
{
namespace
{

// The field being edited and its text as the edit last knew it: the program may rewrite a field while it is
// edited (a window that takes the focus shows its values again), and the edit then goes on with the new text.
struct EditedField {
    ImGuiID id = 0;
    std::string known;
};

EditedField edited;

// InputText calls this in each frame the field is active, with the new text or null. An active
// field works on ImGui's own buffer and ignores the caller's string, so the text must be replaced
// from in here. The caret goes to the end and the selection is dropped.
int TakeRewrittenText(ImGuiInputTextCallbackData* data)
{
    const auto* rewritten = static_cast<const std::string*>(data->UserData);
    if (rewritten) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, rewritten->c_str());
        data->SelectionStart = data->SelectionEnd = data->CursorPos = data->BufTextLen;
    }
    return 0;
}

unsigned MouseFlags()
{
    const ImGuiIO& io = ImGui::GetIO();
    return (io.MouseDown[0] ? unsigned(MK_LBUTTON) : 0) | (io.MouseDown[1] ? unsigned(MK_RBUTTON) : 0);
}

// A link's colour as the dark windows show it: halfway to white, so that dark blue still reads.
ImU32 ReadableOnDark(uint32_t rgb)
{
    // Each channel is averaged with 255: pure blue (0, 0, 255) becomes (127, 127, 255), and white
    // stays white.
    auto lighter = [](uint32_t channel) { return (channel + 255) / 2; };
    return IM_COL32(lighter((rgb >> 16) & 0xFF), lighter((rgb >> 8) & 0xFF), lighter(rgb & 0xFF), 0xFF);
}

void DrawOwnerDrawn(CButton* button, ImVec2 at, ImVec2 size)
{
    ImGui::InvisibleButton("##owner", size);
    // The flag keeps the hover true while another item is held, so a drag begun elsewhere still
    // reaches this button.
    bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    DisplayList list;
    button->DrawItem(list);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImGui::PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
    // The button draws in its own coordinates, and "at" moves them into place. Fills come first,
    // then lines, then texts, since later shapes cover earlier ones and the text has to stay on
    // top.
    for (const DisplayList::Fill& fill : list.fills) {
        draw->AddRectFilled(ImVec2(at.x + fill.left, at.y + fill.top), ImVec2(at.x + fill.right, at.y + fill.bottom),
                            Color(fill.rgb));
    }
    for (const DisplayList::Line& line : list.lines) {
        draw->AddLine(ImVec2(at.x + line.x0, at.y + line.y0), ImVec2(at.x + line.x1, at.y + line.y1), Color(line.rgb),
                      float(line.width));
    }
    for (const DisplayList::Text& text : list.texts) {
        draw->AddText(ImVec2(at.x + text.x, at.y + text.y), Color(text.rgb), text.text.c_str());
    }
    ImGui::PopClipRect();
    DeliverPointer(button, at, hovered);
}

void DrawButton(CButton* button, CDialog* dialog, ImVec2 at, ImVec2 size)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    switch (button->GetKind()) {
    case CButton::GROUP_BOX:
        // The frame starts 6 pixels down so that its top edge runs through the caption's height.
        // Nothing here is an ImGui item, so the box takes no clicks from controls inside it.
        draw->AddRect(ImVec2(at.x, at.y + 6), ImVec2(at.x + size.x, at.y + size.y), IM_COL32(160, 160, 160, 255));
        draw->AddText(ImVec2(at.x + 8, at.y), ImGui::GetColorU32(ImGuiCol_Text), button->GetWindowText().c_str());
        return;
    case CButton::OWNER_DRAW:
        DrawOwnerDrawn(button, at, size);
        return;
    case CButton::CHECK_BOX: {
        // ImGui flips this local copy only; the control hears of the click through the queued
        // Click, and the next frame reads its state again.
        bool checked = button->GetCheck();
        bool clicked = false;
        if (button->HasLeftText()) {
            ImGui::TextUnformatted(button->GetWindowText().c_str());
            // A check box is as wide as the frame height, so this ends it at the control's right
            // edge: at x 100 with width 80 and a box of 20, it starts at 160.
            ImGui::SetCursorScreenPos(ImVec2(at.x + size.x - ImGui::GetFrameHeight(), at.y));
            clicked = ImGui::Checkbox("##check", &checked);
        } else {
            clicked = ImGui::Checkbox(button->GetWindowText().c_str(), &checked);
        }
        if (clicked) {
            QueueEvent(button, [button] { button->Click(); });
        }
        return;
    }
    case CButton::PUSH:
    case CButton::DEFAULT_PUSH:
        if (button->GetKind() == CButton::DEFAULT_PUSH ||
            (dialog && dialog->GetDefaultId() == button->GetDlgCtrlID())) {
            // The outline lies one pixel outside the button, so the button drawn next does not
            // cover it.
            draw->AddRect(ImVec2(at.x - 1, at.y - 1), ImVec2(at.x + size.x + 1, at.y + size.y + 1),
                          IM_COL32(255, 255, 255, 160));
        }
        if (ImGui::Button(button->GetWindowText().c_str(), size)) {
            QueueEvent(button, [button] { button->Click(); });
        }
        return;
    }
}

void DrawEdit(CEdit* edit, CDialog* dialog, ImVec2 size)
{
    std::string text = edit->GetWindowText();
    if (edit->IsMultiline()) {
        // The box shows lines by "\n" alone.
        std::erase(text, '\r');
        // The field is read-only, so the copy without "\r" is never written back to the control.
        ImGui::InputTextMultiline("##edit", &text, size, ImGuiInputTextFlags_ReadOnly);
        // A box of text that only shows passes Enter on to the dialog's default button.
        if (dialog && ImGui::IsItemActive() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false))
            QueueEvent(dialog, [dialog] { dialog->PressEnter(); });
        return;
    }
    ImGui::SetNextItemWidth(size.x);
    ImGuiInputTextFlags flags = edit->IsReadOnly() ? ImGuiInputTextFlags_ReadOnly : 0;
    ImGuiID id = ImGui::GetID("##edit");
    const std::string& shown = edit->GetWindowText();
    // A rewrite shows as a difference from the text last known: if the field held "ab" and the
    // program sets "12", the callback puts "12" in. After typing "abc", known and the control both
    // hold "abc" and nothing happens. This relies on the queued SetWindowText having run before
    // the next frame; otherwise the old text would pass for a rewrite and undo the typing.
    bool rewritten = ImGui::GetActiveID() == id && edited.id == id && shown != edited.known;
    void* newText = rewritten ? const_cast<std::string*>(&shown) : nullptr;
    if (ImGui::InputText("##edit", &text, flags | ImGuiInputTextFlags_CallbackAlways, TakeRewrittenText, newText)) {
        QueueEvent(edit, [edit, text] { edit->SetWindowText(text); });
    }
    if (ImGui::IsItemActive()) {
        // Taken after InputText, so the text includes this frame's typing, which is what the
        // control will hold once its event has run.
        edited = EditedField{id, text};
    }
    // Enter ends the editing of a one-line field. Asking for the key as well tells this from a
    // click elsewhere or Tab. The new text is queued above, ahead of the dialog's Enter.
    if (dialog && ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
        QueueEvent(dialog, [dialog] { dialog->PressEnter(); });
    }
}

void DrawList(CListControl* list, bool dropDown, ImVec2 size)
{
    if (dropDown) {
        int selection = list->GetCurSel();
        ImGui::SetNextItemWidth(size.x);
        if (ImGui::BeginCombo("##combo", selection >= 0 ? list->GetText(selection).c_str() : "")) {
            for (int i = 0; i < list->GetCount(); ++i) {
                // Rows are told apart by index, because two equal texts would otherwise share one
                // ImGui id.
                ImGui::PushID(i);
                if (ImGui::Selectable(list->GetText(i).c_str(), i == selection)) {
                    QueueEvent(list, [list, i] { list->Select(i); });
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        return;
    }
    // When BeginListBox returns false, EndListBox must not be called, hence the early return.
    if (!ImGui::BeginListBox("##list", size)) {
        return;
    }
    float line = ImGui::GetTextLineHeightWithSpacing();
    if (list->TakeScrollRequest()) {
        // Brings the selected row to the bottom of the box with 4 pixels to spare: row 9, with
        // lines of 17 in a box of 100, gives 10 * 17 - 100 + 4 = 74. Rows near the top give a
        // negative number, raised to 0.
        ImGui::SetScrollY(std::max(0.0f, (list->GetCurSel() + 1) * line - size.y + 4));
    }
    ImGuiListClipper clipper;
    // Only the rows in view are submitted, so a long list stays cheap. The clipper works out which
    // they are from the line height, so every row must be that high.
    clipper.Begin(list->GetCount(), line);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            ImGui::PushID(i);
            if (ImGui::Selectable(list->GetText(i).c_str(), i == list->GetCurSel())) {
                QueueEvent(list, [list, i] { list->Select(i); });
            }
            ImGui::PopID();
        }
    }
    ImGui::EndListBox();
}

void DrawStatic(CStatic* label, ImVec2 at, ImVec2 size)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const std::string& text = label->GetWindowText();
    ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
    ImVec2 end(at.x + size.x, at.y + size.y);
    if (label->GetKind() == CStatic::WHITE_FRAME) {
        draw->AddRect(at, end, IM_COL32(255, 255, 255, 255));
        return;
    }
    ImVec2 textAt = at;
    // In a label 100 wide, a text of 60 leaves 40: centred text moves by 20, right-aligned text by
    // 40. A text too wide leaves 0 and starts at the left edge.
    float room = std::max(0.0f, size.x - ImGui::CalcTextSize(text.c_str()).x);
    if (label->GetKind() == CStatic::CENTERED) {
        textAt.x += room / 2;
    } else if (label->GetKind() == CStatic::RIGHT) {
        textAt.x += room;
    }
    uint32_t link = 0;
    bool isLink = label->GetLinkColor(link);
    if (isLink) {
        color = ReadableOnDark(link);
        ImVec2 extent = ImGui::CalcTextSize(text.c_str());
        draw->AddLine(ImVec2(textAt.x, textAt.y + extent.y), ImVec2(textAt.x + extent.x, textAt.y + extent.y), color);
    }
    // A label of 8 dialog units is shorter than a line of the font: its descenders are not cut off.
    ImGui::PushClipRect(at, ImVec2(end.x, std::max(end.y, at.y + ImGui::GetTextLineHeightWithSpacing())), true);
    draw->AddText(textAt, color, text.c_str());
    ImGui::PopClipRect();
    if (isLink) {
        ImGui::InvisibleButton("##link", size);
        bool hovered = ImGui::IsItemHovered();
        if (hovered && !label->GetTooltip().empty()) {
            // The tooltip goes through "%s" so that a percent sign in it is not read as a format.
            ImGui::SetTooltip("%s", label->GetTooltip().c_str());
        }
        DeliverPointer(label, at, hovered);
    }
}

} // namespace

// The pointer's messages for a control that handles them itself: it sees them while the pointer is over it
// or while it holds the capture.
void DeliverPointer(CWnd* control, ImVec2 origin, bool hovered)
{
    const ImGuiIO& io = ImGui::GetIO();
    if (!hovered && CWnd::GetCapture() != control) {
        return;
    }
    // The point is relative to the control. With the capture held it may lie outside: for an
    // origin at (100, 50), a pointer at (90, 60) gives (-10, 10).
    POINT local{int(io.MousePos.x - origin.x), int(io.MousePos.y - origin.y)};
    unsigned flags = MouseFlags();
    // The move is queued ahead of the presses and releases, so the control knows the new position
    // before it handles a button.
    if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) {
        QueueEvent(control, [control, flags, local] { control->OnMouseMove(flags, local); });
    }
    // ImGui reports the second press of a double click as a click too, so the double click is
    // tested first and the control gets one message for it, not two.
    if (io.MouseDoubleClicked[0]) {
        QueueEvent(control, [control, flags, local] { control->OnLButtonDblClk(flags, local); });
    } else if (io.MouseClicked[0]) {
        QueueEvent(control, [control, flags, local] {
            // The focus moves first, so that the press is handled with the control already
            // focused.
            control->SetFocus();
            control->OnLButtonDown(flags, local);
        });
    }
    if (io.MouseReleased[0]) {
        QueueEvent(control, [control, flags, local] { control->OnLButtonUp(flags, local); });
    }
    if (io.MouseClicked[1]) {
        // The context menu gets the point in the overlay's own coordinates, not relative to the
        // control as the button message does.
        POINT screen{int(io.MousePos.x), int(io.MousePos.y)};
        QueueEvent(control, [control, flags, local, screen] {
            control->OnRButtonDown(flags, local);
            control->OnContextMenu(screen);
        });
    }
}

void DrawControl(CWnd* control, CDialog* dialog, ImVec2 clientAt)
{
    if (!control->IsWindowVisible()) {
        return;
    }
    RECT rect = control->GetWindowRect();
    ImVec2 at(clientAt.x + rect.left, clientAt.y + rect.top);
    ImVec2 size(float(rect.right - rect.left), float(rect.bottom - rect.top));
    // The drawing functions use fixed names such as "##edit", so the serial is pushed to keep the
    // ids of different controls apart.
    ImGui::PushID(static_cast<int>(control->GetSerial()));
    ImGui::SetCursorScreenPos(at);
    // A disabled control is still drawn, but ImGui reports neither hover nor clicks for its items.
    ImGui::BeginDisabled(!control->IsWindowEnabled());
    if (auto* tree = dynamic_cast<CTreeCtrl*>(control)) {
        ImGui::InvisibleButton("##tree", size);
        // While something else is held (the window's resize grip), the rows beneath take no clicks.
        ImGuiID active = ImGui::GetActiveID();
        // Worked out before DrawTree, because both IsItemHovered and LastItemData speak of the
        // item submitted last, which here is the invisible button.
        bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
                       (active == 0 || active == ImGui::GetCurrentContext()->LastItemData.ID);
        DrawTree(tree, at, size);
        // While a row's text is being edited, the tree gets no pointer messages unless it holds
        // the capture.
        DeliverPointer(tree, at, hovered && !tree->GetEditItem());
        if (hovered && ImGui::GetIO().MouseWheel != 0) {
            // Wheel up is positive and scrolls towards the top. A frame's wheel movement counts as
            // three lines, however large it is.
            int lines = ImGui::GetIO().MouseWheel > 0 ? -3 : 3;
            QueueEvent(tree, [tree, lines] { tree->ScrollLines(lines); });
        }
    } else if (auto* button = dynamic_cast<CButton*>(control)) {
        DrawButton(button, dialog, at, size);
    } else if (auto* edit = dynamic_cast<CEdit*>(control)) {
        DrawEdit(edit, dialog, size);
    } else if (auto* list = dynamic_cast<CListBox*>(control)) {
        DrawList(list, false, size);
    } else if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        DrawList(combo, true, size);
    } else if (auto* slider = dynamic_cast<CSliderCtrl*>(control)) {
        int position = slider->GetPos();
        ImGui::SetNextItemWidth(size.x);
        // The slider moves a local copy, and SetPos follows as an event. The empty format keeps
        // the number off the slider.
        if (ImGui::SliderInt("##slider", &position, slider->GetRangeMin(), slider->GetRangeMax(), "")) {
            QueueEvent(slider, [slider, position] { slider->SetPos(position); });
        }
    } else if (auto* label = dynamic_cast<CStatic*>(control)) {
        DrawStatic(label, at, size);
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

} // namespace Overlay
