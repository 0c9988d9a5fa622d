/*
 * Answers colour, file and popup menu requests, from an installed responder if there is one,
 * otherwise through a dialog the overlay shows. The request lives on the caller's stack and is
 * published through openDialog while a modal loop waits for its done flag, so a pointer from
 * GetOpenCommonDialog must not be kept after that.
 */
#include "platform/app/CommonDialogs.h"

#include "platform/app/ModalLoop.h"
#include "platform/app/Overlay.h"

#include <cstdio>

namespace
{

CommonDialogResponder* responder = nullptr;
CommonDialogState* openDialog = nullptr;

// Shows the dialog and waits; false when no overlay can show it.
bool RunCommonDialog(CommonDialogState& state)
{
    // Only one dialog can be open; a nested request fails just like a cancelled one.
    if (!Overlay::IsRunning() || openDialog) {
        return false;
    }
    openDialog = &state;
    RunModalLoop([&state] { return state.done; });
    openDialog = nullptr;
    return state.accepted;
}

} // namespace

// The responder is not owned here; null brings the overlay dialogs back.
void SetCommonDialogResponder(CommonDialogResponder* newResponder)
{
    responder = newResponder;
}

bool ChooseColorDialog(uint32_t& rgb)
{
    if (responder) {
        return responder->ChooseColor(rgb);
    }
    CommonDialogState state;
    state.kind = CommonDialogState::COLOR;
    for (int i = 0; i < 3; ++i) {
        state.color[i] = float((rgb >> (16 - 8 * i)) & 0xFF) / 255.0f;
    }
    if (!RunCommonDialog(state)) {
        return false;
    }
    rgb = 0;
    for (int i = 0; i < 3; ++i) {
        // Adding 0.5 rounds to nearest, so 128 survives the trip through 128/255 even if the
        // product lands just below it.
        rgb |= uint32_t(state.color[i] * 255.0f + 0.5f) << (16 - 8 * i);
    }
    return true;
}

bool ChooseFileDialog(bool save, std::string& path, const std::string& filter)
{
    if (responder) {
        return responder->ChooseFile(save, path, filter);
    }
    CommonDialogState state;
    state.kind = save ? CommonDialogState::SAVE_FILE : CommonDialogState::OPEN_FILE;
    state.path = path;
    state.filter = filter;
    if (!RunCommonDialog(state)) {
        return false;
    }
    path = state.path;
    return true;
}

int TrackPopupMenu(const CMenu& menu, POINT screen)
{
    if (responder) {
        return responder->TrackPopupMenu(menu, screen);
    }
    CommonDialogState state;
    state.kind = CommonDialogState::POPUP_MENU;
    state.menu = &menu;
    state.at = screen;
    // 0 stands for no choice.
    return RunCommonDialog(state) ? state.chosen : 0;
}

void MessageBeep()
{
    std::fprintf(stderr, "\a");
}

CommonDialogState* GetOpenCommonDialog()
{
    return openDialog;
}
