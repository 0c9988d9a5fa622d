#pragma once

// What the overlay's files share: each draws one part of the framework's windows with Dear ImGui.
#include "platform/os/WindowTypes.h"

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

class CButton;
class CDialog;
class CFrameWnd;
class CImageList;
class CMenu;
class CTreeCtrl;
class CWnd;
struct CommonDialogState;

namespace Overlay
{

inline ImVec2 Vec(int x, int y)
{
    return ImVec2(float(x), float(y));
}

inline ImU32 Color(uint32_t rgb)
{
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
}

// Menu texts keep their mnemonics; menus show them without the "&".
std::string Shown(const std::string& text);

// The overlay's OpenGL objects can be made (the present hook has set up the back end).
bool IsGlReady();

// OverlayInput.cpp: the window messages waiting for the next frame.
void ApplyInput();
void ClearInput();
void MapKeys(ImGuiIO& io);

// OverlayImages.cpp: image lists as textures.
void DrawImage(ImDrawList* draw, const CImageList& images, int image, ImVec2 at);
void ReleaseImageTextures(bool deleteNames);

// OverlayControls.cpp and OverlayTree.cpp: a window's controls.
void DeliverPointer(CWnd* control, ImVec2 origin, bool hovered);
void DrawControl(CWnd* control, CDialog* dialog, ImVec2 clientAt);
void DrawTree(CTreeCtrl* tree, ImVec2 at, ImVec2 size);

// OverlayWindows.cpp: the top-level windows and their menus; each frame forgets where the last one drew the
// menus' items.
void DrawMenu(const CMenu& menu, CWnd* target);
void ForgetMenuItems();
void DrawWindows(CFrameWnd* frame, bool commonOpen, bool modal);
void ForgetWindows();

// OverlayCommonDialog.cpp, OverlayFileChooser.cpp, OverlayPopupMenu.cpp: the common dialogs.
void DrawCommonDialog(CommonDialogState& state);
void DrawFileChooser(CommonDialogState& state);
void DrawPopupMenu(CommonDialogState& state);

// OverlayPicture.cpp: the test seam's read-back.
bool IsPictureWanted();
void ReadPicture(int width, int height);

} // namespace Overlay
