#include "platform/app/Overlay.h"

#include "platform/app/CommonDialogs.h"
#include "platform/app/Controls.h"
#include "platform/app/Dialog.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/ImageList.h"
#include "platform/app/Menu.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/TreeCtrl.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/PresentHook.h"
#include "platform/os/VirtualKeys.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fnmatch.h>
#include <map>
#include <string>

namespace Overlay
{
namespace
{

struct InputEvent {
    enum Kind { MOVE, BUTTON, KEY, CHAR, WHEEL } kind;
    int a = 0;
    int b = 0;
    float notches = 0;
};

struct WindowSync {
    RECT rect;
    bool known = false;
    bool focused = false;
};

struct Texture {
    GLuint name = 0;
    int version = -1;
};

bool running = false;
bool glReady = false;
bool glFailed = false;
CFrameWnd* frame = nullptr;
std::deque<InputEvent> input;
std::map<uint64_t, WindowSync> synced;
std::map<const CImageList*, Texture> textures;
CWnd* lastTop = nullptr;
PictureReceiver pictureReceiver;

// F2 starts a label edit in a tree.
constexpr int VK_F2 = VK_F1 + 1;

ImVec2 Vec(int x, int y)
{
    return ImVec2(float(x), float(y));
}

ImU32 Color(uint32_t rgb)
{
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Menu texts keep their mnemonics; the bar shows them without the "&".
std::string Shown(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') {
            continue;
        }
        shown += text[i];
    }
    return shown;
}

void ApplyInput()
{
    ImGuiIO& io = ImGui::GetIO();
    // One press or release a frame, so that a click within one batch of messages is still seen.
    while (!input.empty()) {
        InputEvent event = input.front();
        input.pop_front();
        switch (event.kind) {
        case InputEvent::MOVE:
            io.MousePos = Vec(event.a, event.b);
            break;
        case InputEvent::BUTTON:
            io.MouseDown[event.a] = event.b != 0;
            return;
        case InputEvent::KEY:
            io.KeysDown[event.a] = event.b != 0;
            io.KeyCtrl = io.KeysDown[VK_CONTROL];
            io.KeyShift = io.KeysDown[VK_SHIFT];
            io.KeyAlt = io.KeysDown[VK_MENU];
            return;
        case InputEvent::CHAR:
            io.AddInputCharacter(unsigned(event.a));
            break;
        case InputEvent::WHEEL:
            io.MouseWheel += event.notches;
            break;
        }
    }
}

GLuint TextureOf(const CImageList& images)
{
    Texture& texture = textures[&images];
    if (!glReady || texture.version == images.GetImageCount() + 1000 * images.GetVersion()) {
        return texture.name;
    }
    texture.version = images.GetImageCount() + 1000 * images.GetVersion();
    int width = images.GetWidth();
    int height = images.GetHeight();
    int count = std::max(images.GetImageCount(), 1);
    std::vector<uint8_t> bytes(size_t(width) * count * height * 4, 0);
    for (int image = 0; image < images.GetImageCount(); ++image) {
        const std::vector<uint32_t>& pixels = images.GetPixels(image);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t pixel = pixels[size_t(y) * width + x];
                uint8_t* out = &bytes[(size_t(y) * width * count + size_t(image) * width + x) * 4];
                out[0] = uint8_t(pixel >> 16);
                out[1] = uint8_t(pixel >> 8);
                out[2] = uint8_t(pixel);
                out[3] = uint8_t(pixel >> 24);
            }
        }
    }
    if (!texture.name) {
        glGenTextures(1, &texture.name);
    }
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width * count, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return texture.name;
}

void DrawImage(ImDrawList* draw, const CImageList& images, int image, ImVec2 at)
{
    GLuint texture = TextureOf(images);
    if (!texture || image < 0 || image >= images.GetImageCount()) {
        return;
    }
    float count = float(images.GetImageCount());
    ImVec2 end(at.x + float(images.GetWidth()), at.y + float(images.GetHeight()));
    draw->AddImage(reinterpret_cast<ImTextureID>(intptr_t(texture)), at, end, ImVec2(image / count, 0),
                   ImVec2((image + 1) / count, 1));
}

void DrawMenu(const CMenu& menu, CWnd* target)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenu::Item& item = menu.GetItem(i);
        ImGui::PushID(i);
        if (item.popup) {
            if (ImGui::BeginMenu(Shown(item.text).c_str())) {
                DrawMenu(*item.popup, target);
                ImGui::EndMenu();
            }
        } else if (item.separator) {
            ImGui::Separator();
        } else if (ImGui::MenuItem(Shown(item.text).c_str(), nullptr, false, item.enabled)) {
            int id = item.id;
            QueueEvent(target, [target, id] { target->OnCommand(id, BN_CLICKED); });
        }
        ImGui::PopID();
    }
}

unsigned MouseFlags()
{
    const ImGuiIO& io = ImGui::GetIO();
    return (io.MouseDown[0] ? unsigned(MK_LBUTTON) : 0) | (io.MouseDown[1] ? unsigned(MK_RBUTTON) : 0);
}

// The pointer's messages for a control that handles them itself: it sees them while the pointer is over it
// or while it holds the capture.
void DeliverPointer(CWnd* control, ImVec2 origin, bool hovered)
{
    const ImGuiIO& io = ImGui::GetIO();
    if (!hovered && CWnd::GetCapture() != control) {
        return;
    }
    POINT local{int(io.MousePos.x - origin.x), int(io.MousePos.y - origin.y)};
    unsigned flags = MouseFlags();
    if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) {
        QueueEvent(control, [control, flags, local] { control->OnMouseMove(flags, local); });
    }
    if (io.MouseDoubleClicked[0]) {
        QueueEvent(control, [control, flags, local] { control->OnLButtonDblClk(flags, local); });
    } else if (io.MouseClicked[0]) {
        QueueEvent(control, [control, flags, local] {
            control->SetFocus();
            control->OnLButtonDown(flags, local);
        });
    }
    if (io.MouseReleased[0]) {
        QueueEvent(control, [control, flags, local] { control->OnLButtonUp(flags, local); });
    }
    if (io.MouseClicked[1]) {
        POINT screen{int(io.MousePos.x), int(io.MousePos.y)};
        QueueEvent(control, [control, flags, local, screen] {
            control->OnRButtonDown(flags, local);
            control->OnContextMenu(screen);
        });
    }
}

void DrawTree(CTreeCtrl* tree, ImVec2 at, ImVec2 size)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(255, 255, 255, 255));
    std::vector<CTreeCtrl::Row> rows = tree->GetRows();
    int last = std::min(static_cast<int>(rows.size()), tree->GetTopRow() + tree->GetVisibleCount());
    ImGui::PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
    for (int index = tree->GetTopRow(); index < last; ++index) {
        HTREEITEM item = rows[index].item;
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
            unsigned overlay = tree->GetItemState(item, TVIS_OVERLAYMASK) >> 8;
            if (overlay) {
                DrawImage(draw, *images, images->GetOverlayImage(int(overlay)), icon);
            }
        }
        ImVec2 textAt(icon.x + 24, row.y + 3);
        ImVec2 textSize = ImGui::CalcTextSize(item->text.c_str());
        if (tree->GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED)) {
            draw->AddRectFilled(ImVec2(textAt.x - 2, row.y + 1), ImVec2(textAt.x + textSize.x + 2, row.y + 19),
                                IM_COL32(0, 84, 200, 255));
        }
        bool light = tree->GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED) != 0;
        draw->AddText(textAt, light ? IM_COL32(255, 255, 255, 255) : IM_COL32(0, 0, 0, 255), item->text.c_str());
        if (item == tree->GetEditItem()) {
            ImGui::SetCursorScreenPos(ImVec2(textAt.x - 2, row.y + 1));
            ImGui::SetNextItemWidth(std::max(size.x - (textAt.x - at.x) - 4, 40.0f));
            if (!ImGui::IsAnyItemActive()) {
                ImGui::SetKeyboardFocusHere();
            }
            std::string& text = tree->GetEditText();
            ImGui::InputText("##label", &text);
            if (tree->GetEditLimit() > 0 && static_cast<int>(text.size()) > tree->GetEditLimit()) {
                text.resize(tree->GetEditLimit());
            }
            if (ImGui::IsItemDeactivated()) {
                bool cancel = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
                QueueEvent(tree, [tree, cancel] { tree->EndEditLabelNow(cancel); });
            }
        }
    }
    ImGui::PopClipRect();
    if (HTREEITEM dragged = tree->GetDragImageItem()) {
        // The drag image's hot spot is 15 pixels above and left of its corner.
        ImVec2 corner(ImGui::GetIO().MousePos.x + 15, ImGui::GetIO().MousePos.y + 15);
        ImDrawList* front = ImGui::GetForegroundDrawList();
        if (const CImageList* images = tree->GetImageList()) {
            DrawImage(front, *images, dragged->image, corner);
        }
        front->AddText(ImVec2(corner.x + 24, corner.y + 3), IM_COL32(255, 255, 255, 200), dragged->text.c_str());
    }
    if (ImGui::IsWindowFocused() && CWnd::GetFocus() == tree && !tree->GetEditItem() && ImGui::IsKeyPressed(VK_F2)) {
        QueueEvent(tree, [tree] { tree->EditLabel(tree->GetSelectedItem()); });
    }
}

void DrawOwnerDrawn(CButton* button, ImVec2 at, ImVec2 size)
{
    ImGui::InvisibleButton("##owner", size);
    bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    DisplayList list;
    button->DrawItem(list);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImGui::PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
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
        draw->AddRect(ImVec2(at.x, at.y + 6), ImVec2(at.x + size.x, at.y + size.y), IM_COL32(160, 160, 160, 255));
        draw->AddText(ImVec2(at.x + 8, at.y), ImGui::GetColorU32(ImGuiCol_Text), button->GetWindowText().c_str());
        return;
    case CButton::OWNER_DRAW:
        DrawOwnerDrawn(button, at, size);
        return;
    case CButton::CHECK_BOX: {
        bool checked = button->GetCheck();
        bool clicked = false;
        if (button->HasLeftText()) {
            ImGui::TextUnformatted(button->GetWindowText().c_str());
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
        ImGui::InputTextMultiline("##edit", &text, size, ImGuiInputTextFlags_ReadOnly);
        return;
    }
    ImGui::SetNextItemWidth(size.x);
    ImGuiInputTextFlags flags = edit->IsReadOnly() ? ImGuiInputTextFlags_ReadOnly : 0;
    if (ImGui::InputText("##edit", &text, flags)) {
        if (edit->GetLimit() > 0 && static_cast<int>(text.size()) > edit->GetLimit()) {
            text.resize(edit->GetLimit());
        }
        QueueEvent(edit, [edit, text] { edit->SetWindowText(text); });
    }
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
    if (!ImGui::BeginListBox("##list", size)) {
        return;
    }
    float line = ImGui::GetTextLineHeightWithSpacing();
    if (list->TakeScrollRequest()) {
        ImGui::SetScrollY(std::max(0.0f, (list->GetCurSel() + 1) * line - size.y + 4));
    }
    ImGuiListClipper clipper;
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
    float room = std::max(0.0f, size.x - ImGui::CalcTextSize(text.c_str()).x);
    if (label->GetKind() == CStatic::CENTERED) {
        textAt.x += room / 2;
    } else if (label->GetKind() == CStatic::RIGHT) {
        textAt.x += room;
    }
    uint32_t link = 0;
    bool isLink = label->GetLinkColor(link);
    if (isLink) {
        color = Color(link);
        ImVec2 extent = ImGui::CalcTextSize(text.c_str());
        draw->AddLine(ImVec2(textAt.x, textAt.y + extent.y), ImVec2(textAt.x + extent.x, textAt.y + extent.y), color);
    }
    ImGui::PushClipRect(at, end, true);
    draw->AddText(textAt, color, text.c_str());
    ImGui::PopClipRect();
    if (isLink) {
        ImGui::InvisibleButton("##link", size);
        bool hovered = ImGui::IsItemHovered();
        if (hovered && !label->GetTooltip().empty()) {
            ImGui::SetTooltip("%s", label->GetTooltip().c_str());
        }
        DeliverPointer(label, at, hovered);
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
    ImGui::PushID(static_cast<int>(control->GetSerial()));
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(!control->IsWindowEnabled());
    if (auto* tree = dynamic_cast<CTreeCtrl*>(control)) {
        ImGui::InvisibleButton("##tree", size);
        bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
        DrawTree(tree, at, size);
        DeliverPointer(tree, at, hovered && !tree->GetEditItem());
        if (hovered && ImGui::GetIO().MouseWheel != 0) {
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
        if (ImGui::SliderInt("##slider", &position, slider->GetRangeMin(), slider->GetRangeMax(), "")) {
            QueueEvent(slider, [slider, position] { slider->SetPos(position); });
        }
    } else if (auto* label = dynamic_cast<CStatic*>(control)) {
        DrawStatic(label, at, size);
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void DrawScrollBars(CWnd* window, ImVec2 clientAt, RECT client)
{
    constexpr float bar = 12;
    int vertical = window->GetScrollMax(SB_VERT);
    if (vertical > 0) {
        ImGui::SetCursorScreenPos(ImVec2(clientAt.x + client.right - bar, clientAt.y));
        int position = vertical - window->GetScrollPos(SB_VERT);
        if (ImGui::VSliderInt("##vscroll", ImVec2(bar, float(client.bottom)), &position, 0, vertical, "")) {
            int thumb = vertical - position;
            QueueEvent(window, [window, thumb] { window->OnVScroll(SB_THUMBTRACK, thumb); });
        }
    }
    int horizontal = window->GetScrollMax(SB_HORZ);
    if (horizontal > 0) {
        ImGui::SetCursorScreenPos(ImVec2(clientAt.x, clientAt.y + client.bottom - bar));
        int position = window->GetScrollPos(SB_HORZ);
        ImGui::SetNextItemWidth(float(client.right) - (vertical > 0 ? bar : 0));
        if (ImGui::SliderInt("##hscroll", &position, 0, horizontal, "")) {
            QueueEvent(window, [window, position] { window->OnHScroll(SB_THUMBTRACK, position); });
        }
    }
    // Page Up and Page Down go to the window's vertical bar while no field takes the keys.
    bool keys = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::IsAnyItemActive();
    int page = !keys || vertical == 0          ? -1
               : ImGui::IsKeyPressed(VK_PRIOR) ? SB_PAGEUP
               : ImGui::IsKeyPressed(VK_NEXT)  ? SB_PAGEDOWN
                                               : -1;
    if (page >= 0) {
        QueueEvent(window, [window, page] { window->OnVScroll(page, 0); });
    }
    float wheel = ImGui::GetIO().MouseWheel;
    if (vertical > 0 && wheel != 0 && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
        int code = wheel > 0 ? SB_LINEUP : SB_LINEDOWN;
        QueueEvent(window, [window, code] {
            for (int i = 0; i < 3; ++i) {
                window->OnVScroll(code, 0);
            }
        });
    }
}

void DrawWindow(CWnd* window, bool inert, bool takeFocus)
{
    RECT rect = window->GetWindowRect();
    WindowSync& sync = synced[window->GetSerial()];
    bool forced = !sync.known || !SameRect(sync.rect, rect);
    if (forced) {
        ImGui::SetNextWindowPos(Vec(rect.left, rect.top), ImGuiCond_Always);
        ImGui::SetNextWindowSize(Vec(rect.right - rect.left, rect.bottom - rect.top), ImGuiCond_Always);
    }
    bool wasFocused = sync.focused;
    sync.rect = rect;
    sync.known = true;
    if (takeFocus) {
        ImGui::SetNextWindowFocus();
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (!(window->GetStyle() & WND_RESIZABLE)) {
        flags |= ImGuiWindowFlags_NoResize;
    }
    if (!(window->GetStyle() & WND_CAPTION)) {
        flags |= ImGuiWindowFlags_NoTitleBar;
    }
    if (window->GetMenu()) {
        flags |= ImGuiWindowFlags_MenuBar;
    }
    bool open = true;
    std::string title = window->GetWindowText() + "###window" + std::to_string(window->GetSerial());
    ImGui::Begin(title.c_str(), (window->GetStyle() & WND_CAPTION) ? &open : nullptr, flags);
    ImGui::BeginDisabled(inert);
    if (window->GetMenu() && ImGui::BeginMenuBar()) {
        DrawMenu(*window->GetMenu(), window);
        ImGui::EndMenuBar();
    }
    CDialog* dialog = dynamic_cast<CDialog*>(window);
    POINT origin = window->GetClientOrigin();
    ImVec2 clientAt(float(rect.left + origin.x), float(rect.top + origin.y));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 1));
    for (CWnd* control : std::vector<CWnd*>(window->GetChildren())) {
        DrawControl(control, dialog, clientAt);
    }
    DrawScrollBars(window, clientAt, window->GetClientRect());
    ImGui::PopStyleVar();
    bool keys = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::IsAnyItemActive();
    // A held Escape that closed a menu or a chooser does not go on to close the window beneath it.
    if (dialog && keys && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        QueueEvent(dialog, [dialog] { dialog->PressEscape(); });
    }
    // The space bar goes to the control that has the focus (a link opens with it).
    CWnd* keyTarget = CWnd::GetFocus();
    if (keys && keyTarget && keyTarget->GetParent() == window && ImGui::IsKeyPressed(VK_SPACE)) {
        QueueEvent(keyTarget, [keyTarget] { keyTarget->OnKeyDown(VK_SPACE); });
    }
    ImGui::EndDisabled();
    ImVec2 position = ImGui::GetWindowPos();
    ImVec2 size = ImGui::GetWindowSize();
    RECT shown{int(position.x), int(position.y), int(position.x + size.x), int(position.y + size.y)};
    if (!forced && !SameRect(shown, rect)) {
        QueueEvent(window, [window, shown] {
            window->SetWindowPos(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, 0);
        });
    }
    bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    synced[window->GetSerial()].focused = focused;
    CWnd* focus = CWnd::GetFocus();
    bool focusInside = focus && (focus == window || focus->GetParent() == window);
    if (focused && !wasFocused && !takeFocus && !focusInside) {
        // Activation: the window comes to the top and takes the focus. Its handler may rewrite the fields,
        // so a field that the click activated ends first (it would keep its old text).
        ImGuiContext& context = *ImGui::GetCurrentContext();
        if (context.ActiveId != 0 && context.InputTextState.ID == context.ActiveId) {
            ImGui::ClearActiveID();
        }
        QueueEvent(window, [window] {
            window->BringWindowToTop();
            window->SetFocus();
        });
        lastTop = window;
    }
    ImGui::End();
    if (!open) {
        QueueEvent(window, [window] { window->OnClose(); });
    }
}

// The pairs of a filter "description|patterns|...||", patterns separated by ";".
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

bool MatchesAny(const std::string& name, const std::string& patterns)
{
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = std::min(patterns.find(';', start), patterns.size());
        if (fnmatch(patterns.substr(start, end - start).c_str(), name.c_str(), 0) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// A name field over a listing of the folder it names: folders first, then the files the chosen filter
// admits. A click takes a file's name, a double click opens a folder.
void DrawFileChooser(CommonDialogState& state)
{
    static int filterIndex = 0;
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> pairs = FilterPairs(state.filter);
    filterIndex = pairs.empty() ? 0 : std::clamp(filterIndex, 0, int(pairs.size()) - 1);
    fs::path folder = fs::path(state.path).parent_path();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        folder = fs::current_path(error);
    }
    ImGui::TextUnformatted(folder.string().c_str());
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.is_directory() != b.is_directory() ? a.is_directory() : a.path() < b.path();
    });
    if (ImGui::BeginListBox("##files", ImVec2(420, 240))) {
        if (ImGui::Selectable("..", false, ImGuiSelectableFlags_AllowDoubleClick) && ImGui::IsMouseDoubleClicked(0)) {
            state.path = (folder.parent_path() / "").string();
        }
        for (const fs::directory_entry& entry : entries) {
            std::string name = entry.path().filename().string();
            bool isFolder = entry.is_directory(error);
            if (!isFolder && !pairs.empty() && !MatchesAny(name, pairs[filterIndex].second)) {
                continue;
            }
            std::string shown = isFolder ? name + "/" : name;
            if (ImGui::Selectable(shown.c_str(), entry.path() == fs::path(state.path),
                                  ImGuiSelectableFlags_AllowDoubleClick)) {
                if (!isFolder) {
                    state.path = entry.path().string();
                } else if (ImGui::IsMouseDoubleClicked(0)) {
                    state.path = (entry.path() / "").string();
                }
            }
        }
        ImGui::EndListBox();
    }
    ImGui::TextUnformatted("File name:");
    ImGui::SetNextItemWidth(420);
    if (!state.opened) {
        ImGui::SetKeyboardFocusHere();
    }
    if (ImGui::InputText("##path", &state.path, ImGuiInputTextFlags_EnterReturnsTrue)) {
        state.accepted = true;
        state.done = true;
    }
    if (!pairs.empty()) {
        ImGui::SetNextItemWidth(420);
        if (ImGui::BeginCombo("##filter", pairs[filterIndex].first.c_str())) {
            for (int i = 0; i < int(pairs.size()); ++i) {
                if (ImGui::Selectable(pairs[i].first.c_str(), i == filterIndex)) {
                    filterIndex = i;
                }
            }
            ImGui::EndCombo();
        }
    }
}

// Escape or a click outside ends the menu with no command, as the desktop's menus do.
void DrawPopupMenu(CommonDialogState& state)
{
    if (!state.opened) {
        ImGui::SetNextWindowPos(Vec(state.at.x, state.at.y));
        ImGui::OpenPopup("##context");
        state.opened = true;
    }
    if (!ImGui::BeginPopup("##context")) {
        state.done = true;
        return;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        ImGui::CloseCurrentPopup();
        state.done = true;
    }
    for (int i = 0; i < state.menu->GetMenuItemCount() && !state.done; ++i) {
        const CMenu::Item& item = state.menu->GetItem(i);
        ImGui::PushID(i);
        if (item.separator) {
            ImGui::Separator();
        } else if (ImGui::MenuItem(Shown(item.text).c_str(), nullptr, false, item.enabled)) {
            state.chosen = item.id;
            state.accepted = true;
            state.done = true;
        }
        ImGui::PopID();
    }
    ImGui::EndPopup();
}

// OK (or Enter in the name field) accepts, Cancel or Escape cancels.
void DrawCommonDialog(CommonDialogState& state)
{
    if (state.kind == CommonDialogState::POPUP_MENU) {
        DrawPopupMenu(state);
        return;
    }
    const char* title = state.kind == CommonDialogState::COLOR       ? "Color###common"
                        : state.kind == CommonDialogState::SAVE_FILE ? "Save As###common"
                                                                     : "Open###common";
    ImGui::SetNextWindowFocus();
    ImGui::Begin(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    if (state.kind == CommonDialogState::COLOR) {
        ImGui::ColorPicker3("##color", state.color, ImGuiColorEditFlags_InputRGB | ImGuiColorEditFlags_DisplayRGB);
    } else {
        DrawFileChooser(state);
    }
    state.opened = true;
    if (ImGui::Button("OK", ImVec2(75, 0))) {
        state.accepted = true;
        state.done = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(75, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        state.done = true;
    }
    ImGui::End();
}

void ReadPicture(int width, int height)
{
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t> topDown(rows.size());
    size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rows.begin() + ptrdiff_t(stride * (height - 1 - y)), stride,
                    topDown.begin() + ptrdiff_t(stride * y));
    }
    PictureReceiver receiver = std::move(pictureReceiver);
    pictureReceiver = nullptr;
    receiver(width, height, topDown);
}

void Present(HWND topLevel)
{
    if (!frame || topLevel != frame->GetSafeHwnd() || glFailed) {
        return;
    }
    if (!glReady) {
        glReady = ImGui_ImplOpenGL3_Init("#version 330 core");
        glFailed = !glReady;
        if (glFailed) {
            return;
        }
    }
    RECT area = frame->GetWindowRect();
    BuildFrame(area.right - area.left, area.bottom - area.top, 1.0f / 60.0f);
    ImGui_ImplOpenGL3_NewFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The whole window, the menu strip above the scene's viewport included.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, area.right - area.left, area.bottom - area.top);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (pictureReceiver) {
        ReadPicture(area.right - area.left, area.bottom - area.top);
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    PostMessage(frame->GetSafeHwnd(), WM_FRAMEWORK_DISPATCH, 0, 0);
}

void MapKeys(ImGuiIO& io)
{
    const std::pair<ImGuiKey_, int> keys[] = {{ImGuiKey_Tab, VK_TAB},
                                              {ImGuiKey_LeftArrow, VK_LEFT},
                                              {ImGuiKey_RightArrow, VK_RIGHT},
                                              {ImGuiKey_UpArrow, VK_UP},
                                              {ImGuiKey_DownArrow, VK_DOWN},
                                              {ImGuiKey_PageUp, VK_PRIOR},
                                              {ImGuiKey_PageDown, VK_NEXT},
                                              {ImGuiKey_Home, VK_HOME},
                                              {ImGuiKey_End, VK_END},
                                              {ImGuiKey_Insert, VK_INSERT},
                                              {ImGuiKey_Delete, VK_DELETE},
                                              {ImGuiKey_Backspace, VK_BACK},
                                              {ImGuiKey_Space, VK_SPACE},
                                              {ImGuiKey_Enter, VK_RETURN},
                                              {ImGuiKey_Escape, VK_ESCAPE},
                                              {ImGuiKey_KeyPadEnter, VK_RETURN},
                                              {ImGuiKey_A, 'A'},
                                              {ImGuiKey_C, 'C'},
                                              {ImGuiKey_V, 'V'},
                                              {ImGuiKey_X, 'X'},
                                              {ImGuiKey_Y, 'Y'},
                                              {ImGuiKey_Z, 'Z'}};
    for (auto [key, virtualKey] : keys) {
        io.KeyMap[key] = virtualKey;
    }
}

} // namespace

bool Start(CFrameWnd* overlayFrame)
{
    if (running) {
        return true;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    MapKeys(io);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.WindowPadding = ImVec2(0, 0);
    style.WindowMinSize = ImVec2(1, 1);
    style.WindowBorderSize = 1;
    frame = overlayFrame;
    running = true;
    if (frame) {
        SetPresentHook(Present);
    }
    return true;
}

void Stop()
{
    if (!running) {
        return;
    }
    if (frame) {
        SetPresentHook({});
    }
    // The renderer may have stopped first: its context took the overlay's objects with it.
    if (glReady && SDL_GL_GetCurrentContext()) {
        for (auto& [images, texture] : textures) {
            glDeleteTextures(1, &texture.name);
        }
        ImGui_ImplOpenGL3_Shutdown();
    } else if (glReady) {
        ImGui::GetIO().BackendRendererUserData = nullptr;
        ImGui::GetIO().BackendRendererName = nullptr;
    }
    textures.clear();
    synced.clear();
    input.clear();
    ImGui::DestroyContext();
    glReady = glFailed = false;
    frame = nullptr;
    lastTop = nullptr;
    running = false;
}

void CaptureNextPicture(PictureReceiver receiver)
{
    pictureReceiver = std::move(receiver);
}

bool IsRunning()
{
    return running;
}

void Pointer(UINT message, int x, int y)
{
    input.push_back(InputEvent{InputEvent::MOVE, x, y});
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        input.push_back(InputEvent{InputEvent::BUTTON, 0, 1});
        break;
    case WM_LBUTTONUP:
        input.push_back(InputEvent{InputEvent::BUTTON, 0, 0});
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        input.push_back(InputEvent{InputEvent::BUTTON, 1, 1});
        break;
    case WM_RBUTTONUP:
        input.push_back(InputEvent{InputEvent::BUTTON, 1, 0});
        break;
    default:
        break;
    }
}

void Wheel(float notches)
{
    InputEvent event{InputEvent::WHEEL};
    event.notches = notches;
    input.push_back(event);
}

void Key(int virtualKey, bool down)
{
    if (virtualKey > 0 && virtualKey < 512) {
        input.push_back(InputEvent{InputEvent::KEY, virtualKey, down ? 1 : 0});
    }
}

void Char(unsigned codePoint)
{
    if (codePoint >= 32 && codePoint != 127) {
        input.push_back(InputEvent{InputEvent::CHAR, int(codePoint)});
    }
}

bool WantsMouse()
{
    if (!running) {
        return false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    ImGuiContext& context = *ImGui::GetCurrentContext();
    bool overWindow = context.HoveredWindow != nullptr || context.HoveredWindowUnderMovingWindow != nullptr;
    return overWindow || (io.WantCaptureMouse && (io.MouseDown[0] || io.MouseDown[1])) ||
           GetOpenCommonDialog() != nullptr || IsInModalLoop();
}

void BuildFrame(int width, int height, float seconds)
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = Vec(std::max(width, 1), std::max(height, 1));
    io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
    ApplyInput();
    ImGui::NewFrame();
    CommonDialogState* common = GetOpenCommonDialog();
    bool modal = IsInModalLoop();
    if (frame && ImGui::BeginMainMenuBar()) {
        ImGui::BeginDisabled(modal);
        DrawMenu(*frame->GetFrameMenu(), frame);
        ImGui::EndDisabled();
        ImGui::EndMainMenuBar();
    }
    std::vector<CWnd*> windows = TopLevelWindows();
    // A window the program brought to the top takes the focus once.
    CWnd* takesFocus = nullptr;
    if (!windows.empty() && windows.back() != lastTop && windows.back() != frame) {
        takesFocus = windows.back();
        lastTop = takesFocus;
    }
    for (CWnd* window : windows) {
        if (window->IsWindowVisible() && window != frame) {
            auto* dialog = dynamic_cast<CDialog*>(window);
            DrawWindow(window, common || (modal && !(dialog && dialog->IsModal())), window == takesFocus);
        }
    }
    if (common) {
        DrawCommonDialog(*common);
    }
    ImGui::Render();
}

} // namespace Overlay
