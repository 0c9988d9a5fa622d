/*
 * Draws the open common dialog once per frame and records the answer in its state: done says it is
 * finished, accepted says with yes. A pop-up menu goes to DrawPopupMenu, while the others share
 * one window with a colour picker or DrawFileChooser above OK and Cancel. Saving over a regular
 * file sets confirming, which replaces the contents by a question from the next frame on.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/CommonDialogs.h"

#include <filesystem>

namespace Overlay
{
namespace
{

// Yes or Enter replaces the file; No or Escape goes back to the name.
void DrawReplaceQuestion(CommonDialogState& state)
{
    ImGui::TextUnformatted((state.path + " already exists.").c_str());
    ImGui::TextUnformatted("Do you want to replace it?");
    // The false rules out key repeat, so an Enter still held from accepting the name does not
    // answer the question too.
    if (ImGui::Button("Yes", ImVec2(75, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
        state.accepted = true;
        state.done = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("No", ImVec2(75, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        state.confirming = false;
        // With opened false again, the file chooser gives the name field the keyboard in the next
        // frame.
        state.opened = false;
    }
}

} // namespace

// OK (or Enter in the name field) accepts, Cancel or Escape cancels; a save over an existing file asks first.
void DrawCommonDialog(CommonDialogState& state)
{
    if (state.kind == CommonDialogState::POPUP_MENU) {
        DrawPopupMenu(state);
        return;
    }
    // ImGui identifies a window by what follows "###", so all three titles name the same window.
    const char* title = state.kind == CommonDialogState::COLOR       ? "Color###common"
                        : state.kind == CommonDialogState::SAVE_FILE ? "Save As###common"
                                                                     : "Open###common";
    ImGui::SetNextWindowFocus();
    ImGui::Begin(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    if (state.confirming) {
        DrawReplaceQuestion(state);
        ImGui::End();
        return;
    }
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
    std::error_code error;
    // This comes after the contents and the buttons, so OK and Enter in the name field both pass
    // through it. The error_code keeps a path that cannot be examined from throwing; it then
    // counts as no existing file.
    if (state.accepted && state.kind == CommonDialogState::SAVE_FILE &&
        std::filesystem::is_regular_file(state.path, error)) {
        state.accepted = false;
        state.done = false;
        state.confirming = true;
    }
    ImGui::End();
}

} // namespace Overlay
