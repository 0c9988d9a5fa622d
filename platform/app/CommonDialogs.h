#pragma once

#include "platform/os/WindowTypes.h"

#include <cstdint>
#include <string>

class CMenu;

// The common dialogs: colour and file choosers and the context menu. Each is modal: the overlay shows it and
// a modal loop waits for the answer. A responder answers in the user's place (tests); without a responder
// and without an overlay each is cancelled at once.

class CommonDialogResponder
{
public:
    virtual ~CommonDialogResponder() = default;
    virtual bool ChooseColor(uint32_t& rgb) = 0;
    virtual bool ChooseFile(bool save, std::string& path, const std::string& filter) = 0;
    // The chosen command id, 0 for none.
    virtual int TrackPopupMenu(const CMenu& menu, POINT screen) = 0;
};
// Null restores the user.
void SetCommonDialogResponder(CommonDialogResponder* responder);

// 0xRRGGBB in and out; false when cancelled.
bool ChooseColorDialog(uint32_t& rgb);
// The filter is "description|patterns|...||" with patterns separated by ";". The path comes in as the
// proposed name and goes out as the full path chosen.
bool ChooseFileDialog(bool save, std::string& path, const std::string& filter);
int TrackPopupMenu(const CMenu& menu, POINT screen);
// The warning sound; the log of a machine without one.
void MessageBeep();

// The dialog the overlay shows, while one is open.
struct CommonDialogState {
    enum Kind { COLOR, OPEN_FILE, SAVE_FILE, POPUP_MENU } kind = COLOR;
    float color[3] = {0, 0, 0};
    std::string path;
    std::string filter;
    const CMenu* menu = nullptr;
    POINT at;
    // Drawn once: a menu opens, a file chooser's name field takes the keyboard.
    bool opened = false;
    // A save chooser asks whether the file it names is to be replaced.
    bool confirming = false;
    bool done = false;
    bool accepted = false;
    int chosen = 0;
};
CommonDialogState* GetOpenCommonDialog();
