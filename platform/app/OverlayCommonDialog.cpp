#include "platform/app/OverlayParts.h"

#include "platform/app/CommonDialogs.h"

namespace Overlay
{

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

} // namespace Overlay
