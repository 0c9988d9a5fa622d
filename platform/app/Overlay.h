#pragma once

#include "platform/os/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFrameWnd;
class CWnd;

// The framework's drawing: every visible top-level window, its controls and the frame's menu bar, drawn
// with Dear ImGui over the frame's picture just before it is presented. Input comes from the frame's window
// messages; the user's actions are recorded as events and run after the pass.
namespace Overlay
{

// With a frame, the overlay draws into its window before every present; without one (tests) it only
// builds frames.
bool Start(CFrameWnd* frame);
void Stop();
bool IsRunning();

// Pointer messages in the frame window's pixels (menu bar included).
void Pointer(UINT message, int x, int y);
void Wheel(float notches);
void Key(int virtualKey, bool down);
void Char(unsigned codePoint);
// The pointer leaves the overlay: every button is up for it.
void ReleaseButtons();
// The point (frame window's pixels) is over the menu or one of the overlay's visible windows, the pointer
// was over one at the last frame, or it holds a press that began there.
bool WantsMouse(int x, int y);

// One frame: the waiting input is applied (one press or release per frame), every window is drawn and its
// events are queued. The present hook follows it with OpenGL drawing.
void BuildFrame(int width, int height, float seconds);

// The overlay's font has a glyph for the Unicode character; without a running overlay only printable ASCII
// counts as drawn.
bool CanDraw(unsigned codePoint);

// The text fields hold characters up to U+FFFF: one typed beyond that arrives in a field as U+FFFD. The
// characters so replaced, oldest first, the last few of them.
std::vector<unsigned> ReplacedCharacters();

// Test seam: the next picture presented with the overlay, read back as RGBA rows from the top.
using PictureReceiver = std::function<void(int width, int height, const std::vector<uint8_t>& rgba)>;
void CaptureNextPicture(PictureReceiver receiver);

// Test seam: where the last frame drew the menu title or item of that text (as shown, without its "&") of the
// window's menu bar, in the frame window's pixels; false when it drew none.
bool FindMenuItem(const CWnd* window, const std::string& text, RECT& rect);

} // namespace Overlay
