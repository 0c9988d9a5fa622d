/*
 * Draws a context menu as a Dear ImGui popup, once a frame, and reports through the shared state:
 * done ends it, and accepted with chosen tells which item was picked.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/CommonDialogs.h"
#include "platform/app/Menu.h"

namespace Overlay
{

// Escape or a click outside ends the menu with no command, as the desktop's menus do.
void DrawPopupMenu(CommonDialogState& state)
{
    if (!state.opened) {
        ImGui::SetNextWindowPos(Vec(state.at.x, state.at.y));
        ImGui::OpenPopup("##context");
        state.opened = true;
    }
    // The popup was opened above on the first call, so false means that it has closed since.
    if (!ImGui::BeginPopup("##context")) {
        state.done = true;
        return;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        ImGui::CloseCurrentPopup();
        state.done = true;
    }
    // Once done is set no further item is drawn, so Escape and a choice cannot both count in one
    // frame.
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

} // namespace Overlay
