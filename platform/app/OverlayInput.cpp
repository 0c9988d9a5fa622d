/*
 * Queues mouse, wheel, key and character input and feeds it to Dear ImGui in the order it came.
 * The functions that receive input only add to the queue; ApplyInput takes events off until a
 * press or release ends the batch, and the rest wait for its next call. Keys go by their Windows
 * virtual key numbers throughout, which MapKeys ties to Dear ImGui's own.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/Overlay.h"
#include "platform/os/Messages.h"
#include "platform/os/VirtualKeys.h"

#include <deque>
#include <vector>

namespace Overlay
{
namespace
{

// MOVE holds x and y in a and b. BUTTON and KEY hold an index in a, and 1 for down or 0 for up in
// b. CHAR holds its code point in a, and only WHEEL uses notches.
struct InputEvent {
    enum Kind { MOVE, BUTTON, KEY, CHAR, WHEEL } kind;
    int a = 0;
    int b = 0;
    float notches = 0;
};

std::deque<InputEvent> input;
// The field keeps U+FFFD in their place.
std::deque<unsigned> replaced;
// When a 17th arrives, the oldest is dropped.
constexpr size_t REPLACED_KEPT = 16;
constexpr unsigned LAST_FIELD_CHARACTER = 0xFFFF;

} // namespace

std::vector<unsigned> ReplacedCharacters()
{
    return std::vector<unsigned>(replaced.begin(), replaced.end());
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
            // Dear ImGui reads the modifiers from these flags, not from the key array, so they are
            // worked out again after each key change.
            io.KeyCtrl = io.KeysDown[VK_CONTROL];
            io.KeyShift = io.KeysDown[VK_SHIFT];
            io.KeyAlt = io.KeysDown[VK_MENU];
            return;
        case InputEvent::CHAR:
            if (unsigned(event.a) > LAST_FIELD_CHARACTER) {
                replaced.push_back(unsigned(event.a));
                if (replaced.size() > REPLACED_KEPT) {
                    replaced.pop_front();
                }
            }
            // A character noted above is still passed on, so that the field gets its replacement.
            io.AddInputCharacter(unsigned(event.a));
            break;
        case InputEvent::WHEEL:
            // Turns add up, so several wheel events before one frame all count.
            io.MouseWheel += event.notches;
            break;
        }
    }
}

// Only waiting events go; the list of replaced characters stays.
void ClearInput()
{
    input.clear();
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
        // GetKeyIndex then returns the virtual key, the same number that Key queues as the index
        // into KeysDown. Both Enter keys share VK_RETURN.
        io.KeyMap[key] = virtualKey;
    }
}

void Pointer(UINT message, int x, int y)
{
    // The move goes first, so that a button acts at the place of its own message and not at an
    // earlier one.
    input.push_back(InputEvent{InputEvent::MOVE, x, y});
    switch (message) {
    case WM_LBUTTONDOWN:
    // Windows sends the double-click message in place of the second press, so it has to count as a
    // press here.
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

// The two releases need two calls of ApplyInput to arrive, since each one ends a batch.
void ReleaseButtons()
{
    for (int button = 0; button < 2; ++button) {
        input.push_back(InputEvent{InputEvent::BUTTON, button, 0});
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
    // The number becomes an index into KeysDown, so anything outside 1 to 511 is dropped here.
    if (virtualKey > 0 && virtualKey < 512) {
        input.push_back(InputEvent{InputEvent::KEY, virtualKey, down ? 1 : 0});
    }
}

void Char(unsigned codePoint)
{
    // Control characters and Delete (127) are dropped: Enter, Tab and Backspace reach the fields
    // as keys.
    if (codePoint >= 32 && codePoint != 127) {
        input.push_back(InputEvent{InputEvent::CHAR, int(codePoint)});
    }
}

} // namespace Overlay
