#include "platform/app/OverlayParts.h"

#include "platform/app/Dialog.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/Menu.h"
#include "platform/app/Overlay.h"
#include "platform/os/Messages.h"
#include "platform/os/VirtualKeys.h"

#include <imgui_internal.h>

#include <map>
#include <utility>

namespace Overlay
{
namespace
{

struct WindowSync {
    RECT rect;
    bool known = false;
    bool focused = false;
};

std::map<uint64_t, WindowSync> synced;
CWnd* lastTop = nullptr;
// Where the menu titles and items were drawn, by their window and shown text: rebuilt every frame.
std::map<std::pair<const CWnd*, std::string>, RECT> menuItems;

void NoteMenuItem(const CWnd* window, const std::string& text)
{
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    menuItems[{window, text}] = RECT{int(min.x), int(min.y), int(max.x), int(max.y)};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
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
    // The wheel scrolls up and down; with Shift held, or tilted, left and right.
    const ImGuiIO& io = ImGui::GetIO();
    bool sideways = io.KeyShift || io.MouseWheelH != 0;
    float wheel = io.MouseWheelH != 0 ? -io.MouseWheelH : io.MouseWheel;
    if (wheel == 0 || !ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
        return;
    }
    if (sideways && horizontal > 0) {
        int code = wheel > 0 ? SB_LINELEFT : SB_LINERIGHT;
        QueueEvent(window, [window, code] {
            for (int i = 0; i < 3; ++i) {
                window->OnHScroll(code, 0);
            }
        });
    } else if (!sideways && vertical > 0) {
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
    // A field that takes Enter itself was active before the window's controls were drawn.
    bool fieldWasActive = ImGui::IsAnyItemActive();
    POINT origin = window->GetClientOrigin();
    ImVec2 clientAt(float(rect.left + origin.x), float(rect.top + origin.y));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 1));
    for (CWnd* control : std::vector<CWnd*>(window->GetChildren())) {
        DrawControl(control, dialog, clientAt);
    }
    DrawScrollBars(window, clientAt, window->GetClientRect());
    ImGui::PopStyleVar();
    bool keys = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::IsAnyItemActive();
    // A held Escape that closed a menu or a chooser does not go on to close the window beneath it; Escape on
    // an open menu of the window closes only the menu.
    if (dialog && keys && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
            ImGui::ClosePopupToLevel(0, true);
        } else {
            QueueEvent(dialog, [dialog] { dialog->PressEscape(); });
        }
    }
    // Enter in a box (about, help) presses its default button, as Escape cancels it.
    if (dialog && dialog->IsModal() && keys && !fieldWasActive &&
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
        QueueEvent(dialog, [dialog] { dialog->PressEnter(); });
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
            // A place out of reach is refused: the next frame draws the window where it stayed.
            if (!SameRect(window->GetWindowRect(), shown)) {
                synced[window->GetSerial()].known = false;
            }
        });
    }
    bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    synced[window->GetSerial()].focused = focused;
    CWnd* focus = CWnd::GetFocus();
    bool focusInside = focus && (focus == window || focus->GetParent() == window);
    if (focused && !wasFocused && !takeFocus && !focusInside) {
        // Activation: the window comes to the top and takes the focus. Its handler may rewrite the fields; a
        // field that the click started to edit goes on with the rewritten text.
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

} // namespace

void DrawMenu(const CMenu& menu, CWnd* target)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenu::Item& item = menu.GetItem(i);
        ImGui::PushID(i);
        std::string shown = Shown(item.text);
        if (item.popup) {
            bool open = ImGui::BeginMenu(shown.c_str());
            NoteMenuItem(target, shown);
            if (open) {
                DrawMenu(*item.popup, target);
                ImGui::EndMenu();
            }
        } else if (item.separator) {
            ImGui::Separator();
        } else {
            bool chosen = ImGui::MenuItem(shown.c_str(), nullptr, false, item.enabled);
            NoteMenuItem(target, shown);
            if (chosen) {
                int id = item.id;
                QueueEvent(target, [target, id] { target->OnCommand(id, BN_CLICKED); });
            }
        }
        ImGui::PopID();
    }
}

void DrawWindows(CFrameWnd* frame, bool commonOpen, bool modal)
{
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
            DrawWindow(window, commonOpen || (modal && !(dialog && dialog->IsModal())), window == takesFocus);
        }
    }
}

void ForgetMenuItems()
{
    menuItems.clear();
}

bool FindMenuItem(const CWnd* window, const std::string& text, RECT& rect)
{
    auto found = menuItems.find({window, text});
    if (found == menuItems.end()) {
        return false;
    }
    rect = found->second;
    return true;
}

void ForgetWindows()
{
    ForgetMenuItems();
    synced.clear();
    lastTop = nullptr;
}

} // namespace Overlay
