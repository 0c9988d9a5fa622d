/*
 * Draws a tree control row by row from the state that the control keeps, with the label field and
 * the drag image on top when they are in use. Drawing itself leaves the tree's items alone:
 * starting or ending a label edit goes through QueueEvent. Only the edit text is shared directly,
 * as the field writes into the control's own string.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/ImageList.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/TreeCtrl.h"
#include "platform/os/VirtualKeys.h"

#include <imgui_stdlib.h>

#include <algorithm>

namespace Overlay
{
namespace
{

// F2 starts a label edit in a tree.
constexpr int VK_F2 = VK_F1 + 1;

} // namespace

void DrawTree(CTreeCtrl* tree, ImVec2 at, ImVec2 size)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(255, 255, 255, 255));
    std::vector<CTreeCtrl::Row> rows = tree->GetRows();
    // Rows of collapsed branches are not in the list, so top row and count index it directly. A
    // short tree ends the loop early.
    int last = std::min(static_cast<int>(rows.size()), tree->GetTopRow() + tree->GetVisibleCount());
    ImGui::PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
    for (int index = tree->GetTopRow(); index < last; ++index) {
        HTREEITEM item = rows[index].item;
        // Rows are placed relative to the top one: with top row 5, row 7 lies two row heights
        // below the tree's upper edge.
        ImVec2 row(at.x + float(rows[index].depth * CTreeCtrl::INDENT),
                   at.y + float((index - tree->GetTopRow()) * CTreeCtrl::ROW_HEIGHT));
        if (tree->ItemHasChildren(item)) {
            const char* sign = tree->GetItemState(item, TVIS_EXPANDED) ? "-" : "+";
            draw->AddText(ImVec2(row.x + 4, row.y + 3), IM_COL32(0, 0, 0, 255), sign);
        }
        ImVec2 icon(row.x + CTreeCtrl::INDENT, row.y);
        if (const CImageList* images = tree->GetImageList()) {
            bool selected = tree->GetItemState(item, TVIS_SELECTED) != 0;
            DrawImage(draw, *images, selected ? item->selectedImage : item->image, icon);
            // The overlay's number sits in the state from bit 8 up: 0x200 gives overlay 2, and 0
            // means none.
            unsigned overlay = tree->GetItemState(item, TVIS_OVERLAYMASK) >> 8;
            if (overlay) {
                DrawImage(draw, *images, images->GetOverlayImage(int(overlay)), icon);
            }
        }
        // The text keeps its column even when the tree has no image list.
        ImVec2 textAt(icon.x + 24, row.y + 3);
        if (item == tree->GetEditItem()) {
            // The edit field alone stands on the row, the whole old name selected in it: typing replaces it.
            ImGui::SetCursorScreenPos(ImVec2(textAt.x - 2, row.y + 1));
            // The field runs to 4 pixels before the right edge: in a tree 200 wide with text
            // starting at 60 it is 136 wide, and never less than 40.
            ImGui::SetNextItemWidth(std::max(size.x - (textAt.x - at.x) - 4, 40.0f));
            // Focus is asked for only until a field is active; asking every frame would keep
            // taking it anew.
            if (!ImGui::IsAnyItemActive()) {
                ImGui::SetKeyboardFocusHere();
            }
            std::string& text = tree->GetEditText();
            ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(255, 255, 255, 255));
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
            ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 0, 0, 255));
            ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
            ImGui::InputText("##label", &text, ImGuiInputTextFlags_AutoSelectAll);
            ImGui::PopStyleVar();
            ImGui::PopStyleColor(3);
            // True in the one frame in which the field stops being active, by Enter, Escape or a
            // click elsewhere. Whether it was Escape must be read now, as the key state belongs to
            // this frame. The end is queued because its handler may change the tree while rows
            // still holds its items.
            if (ImGui::IsItemDeactivated()) {
                bool cancel = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
                QueueEvent(tree, [tree, cancel] { tree->EndEditLabelNow(cancel); });
            }
            continue;
        }
        ImVec2 textSize = ImGui::CalcTextSize(item->text.c_str());
        bool light = tree->GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED) != 0;
        if (light) {
            draw->AddRectFilled(ImVec2(textAt.x - 2, row.y + 1), ImVec2(textAt.x + textSize.x + 2, row.y + 19),
                                IM_COL32(0, 84, 200, 255));
        }
        draw->AddText(textAt, light ? IM_COL32(255, 255, 255, 255) : IM_COL32(0, 0, 0, 255), item->text.c_str());
    }
    ImGui::PopClipRect();
    // Drawn after the clip is lifted and on the foreground list, so the image can follow the
    // pointer out of the tree.
    if (HTREEITEM dragged = tree->GetDragImageItem()) {
        // The drag image's hot spot is 15 pixels above and left of its corner.
        ImVec2 corner(ImGui::GetIO().MousePos.x + 15, ImGui::GetIO().MousePos.y + 15);
        ImDrawList* front = ImGui::GetForegroundDrawList();
        if (const CImageList* images = tree->GetImageList()) {
            DrawImage(front, *images, dragged->image, corner);
        }
        front->AddText(ImVec2(corner.x + 24, corner.y + 3), IM_COL32(255, 255, 255, 200), dragged->text.c_str());
    }
    // F2 has no entry in MapKeys, so its virtual key is used as the index directly. With nothing
    // selected, EditLabel gets null and does nothing.
    if (ImGui::IsWindowFocused() && CWnd::GetFocus() == tree && !tree->GetEditItem() && ImGui::IsKeyPressed(VK_F2)) {
        QueueEvent(tree, [tree] { tree->EditLabel(tree->GetSelectedItem()); });
    }
}

} // namespace Overlay
