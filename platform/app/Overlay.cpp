/*
 * Runs the overlay from Start, which creates the ImGui context and hooks presenting, to Stop,
 * which takes both down. At each present of the frame's window, Present has BuildFrame apply input
 * and draw the menu bar, windows and common dialog, then submits the resulting draw data to
 * OpenGL. The OpenGL backend is set up at the first present and not in Start, so an overlay
 * without a frame can build frames with no OpenGL at all. The running flag, the frame and the two
 * OpenGL flags are shared by all of these.
 */
#include "platform/app/Overlay.h"

#include "platform/app/CommonDialogs.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/Menu.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/OverlayParts.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/PresentHook.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui_internal.h>

#include <algorithm>

namespace Overlay
{
namespace
{

bool running = false;
bool glReady = false;
bool glFailed = false;
CFrameWnd* frame = nullptr;

// The windows as they stand now: a press that comes with the move onto a window, before a frame has shown
// the pointer there, belongs to the window too.
bool IsOverWindow(int x, int y)
{
    if (frame && y < MENU_STRIP_HEIGHT) {
        return true;
    }
    for (CWnd* window : TopLevelWindows()) {
        RECT rect = window->GetWindowRect();
        // The frame is left out, or it would claim every press on the scene. The right and bottom
        // edges are outside: a window from 10 to 20 takes 10 to 19.
        if (window != frame && window->IsWindowVisible() && x >= rect.left && x < rect.right && y >= rect.top &&
            y < rect.bottom) {
            return true;
        }
    }
    return false;
}

void Present(HWND topLevel)
{
    if (!frame || topLevel != frame->GetSafeHwnd() || glFailed) {
        return;
    }
    if (!glReady) {
        // This needs a current OpenGL context, which a present brings. A failure is remembered, so
        // later presents return early until Stop clears the flag.
        glReady = ImGui_ImplOpenGL3_Init("#version 330 core");
        glFailed = !glReady;
        if (glFailed) {
            return;
        }
    }
    RECT area = frame->GetWindowRect();
    // ImGui's clock moves a fixed sixtieth of a second per present, so its double-click and
    // key-repeat times count presents, not real time.
    BuildFrame(area.right - area.left, area.bottom - area.top, 1.0f / 60.0f);
    ImGui_ImplOpenGL3_NewFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The whole window, the menu strip above the scene's viewport included.
    GLint viewport[4];
    // The viewport found here is put back after the drawing, so that the scene keeps its own.
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, area.right - area.left, area.bottom - area.top);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (IsPictureWanted()) {
        ReadPicture(area.right - area.left, area.bottom - area.top);
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    PostMessage(frame->GetSafeHwnd(), WM_FRAMEWORK_DISPATCH, 0, 0);
}

} // namespace

// Menu texts keep their mnemonics; the bar shows them without the "&".
std::string Shown(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // An "&" goes only when a different character follows: "&File" becomes "File" and "A&&B"
        // becomes "A&B". One at the very end stays.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') {
            continue;
        }
        shown += text[i];
    }
    return shown;
}

bool IsGlReady()
{
    return glReady;
}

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
    // Asking for the pixels builds the font atlas, which NewFrame needs even when no OpenGL
    // backend is there to do it. The pixels themselves are not used here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.WindowPadding = ImVec2(0, 0);
    style.WindowMinSize = ImVec2(1, 1);
    style.WindowBorderSize = 1;
    // Windows are opaque: nothing beneath shows through them.
    for (ImGuiCol part : {ImGuiCol_WindowBg, ImGuiCol_ChildBg, ImGuiCol_PopupBg, ImGuiCol_MenuBarBg}) {
        style.Colors[part].w = 1.0f;
    }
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
    bool ownContext = glReady && SDL_GL_GetCurrentContext();
    ReleaseImageTextures(ownContext);
    if (ownContext) {
        ImGui_ImplOpenGL3_Shutdown();
    } else if (glReady) {
        // The backend's shutdown deletes its objects with OpenGL calls, which need a current
        // context. Without one, only its entries in the ImGui context are cleared.
        ImGui::GetIO().BackendRendererUserData = nullptr;
        ImGui::GetIO().BackendRendererName = nullptr;
    }
    ForgetWindows();
    ClearInput();
    ImGui::DestroyContext();
    // With both flags cleared, a later Start leads to a fresh OpenGL setup, even after a failed
    // one.
    glReady = glFailed = false;
    frame = nullptr;
    running = false;
}

bool IsRunning()
{
    return running;
}

bool CanDraw(unsigned codePoint)
{
    if (!running || ImGui::GetIO().Fonts->Fonts.empty()) {
        return codePoint >= 0x20 && codePoint < 0x7F;
    }
    // The limit is tested before the cast, because a 16-bit ImWchar would wrap: U+10041 would be
    // looked up as "A".
    return codePoint <= 0xFFFF && ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(ImWchar(codePoint)) != nullptr;
}

bool WantsMouse(int x, int y)
{
    if (!running) {
        return false;
    }
    if (IsOverWindow(x, y)) {
        return true;
    }
    const ImGuiIO& io = ImGui::GetIO();
    ImGuiContext& context = *ImGui::GetCurrentContext();
    bool overWindow = context.HoveredWindow != nullptr || context.HoveredWindowUnderMovingWindow != nullptr;
    // A press begun on a window stays the overlay's when it is dragged off. An open common dialog
    // or a modal loop claims every point, the bare scene included.
    return overWindow || (io.WantCaptureMouse && (io.MouseDown[0] || io.MouseDown[1])) ||
           GetOpenCommonDialog() != nullptr || IsInModalLoop();
}

void BuildFrame(int width, int height, float seconds)
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = Vec(std::max(width, 1), std::max(height, 1));
    // ImGui requires a positive time step after its first frame, so zero or less becomes a
    // sixtieth of a second.
    io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
    ApplyInput();
    ImGui::NewFrame();
    ForgetMenuItems();
    CommonDialogState* common = GetOpenCommonDialog();
    bool modal = IsInModalLoop();
    if (frame && ImGui::BeginMainMenuBar()) {
        // While a modal loop runs, the menu bar is still drawn but greyed, and its items cannot be
        // chosen.
        ImGui::BeginDisabled(modal);
        DrawMenu(*frame->GetFrameMenu(), frame);
        ImGui::EndDisabled();
        ImGui::EndMainMenuBar();
    }
    DrawWindows(frame, common != nullptr, modal);
    if (common) {
        DrawCommonDialog(*common);
    }
    ImGui::Render();
}

} // namespace Overlay
