/*
 * Turns key messages into presses and releases by comparing two sets: current, which the messages
 * change at once, and previous, its copy from the last Update. WasPressed and GetReleasedKey read
 * what Update worked out, while IsDown follows the messages directly. Released keys also feed the
 * history that WasTyped reads.
 */
#include "engine/KeyboardInput.h"

#include "engine/Debug.h"

#include <cctype>
#include <cstring>

KeyboardInput::KeyboardInput()
{
    // The watch is given the member's address, so the destructor has to remove it.
    Debug::Instance()->AddWatch("Last Key Pressed", &lastKeyDown, "Keyboard");
}

KeyboardInput::~KeyboardInput()
{
    Debug::Instance()->RemoveWatch(&lastKeyDown);
}

void KeyboardInput::KeyDown(int code)
{
    current.insert(code);
    lastKeyDown = code;
}

void KeyboardInput::KeyUp(int code)
{
    current.erase(code);
}

void KeyboardInput::Update(float /*dt*/)
{
    pressed.clear();
    released.clear();
    lastReleasedKey = 0;
    for (int code : current) {
        if (!previous.contains(code))
            pressed.insert(code);
    }
    // Ascending order: of several keys released together the highest code is kept.
    for (int code : previous) {
        if (!current.contains(code)) {
            released.insert(code);
            lastReleasedKey = code;
        }
    }
    previous = current;
    // A key found up leaves the ignored set, so its next press counts again.
    std::erase_if(ignored, [this](int code) { return !current.contains(code); });

    if (!released.empty()) {
        // Shifts 98 bytes into places 1 to 98; the last byte, 99, stays 0 as the terminator.
        memmove(history + 1, history, HISTORY_SIZE - 2);
        history[0] = static_cast<unsigned char>(lastReleasedKey);
    }
}

void KeyboardInput::IgnoreHeldKeys()
{
    ignored = current;
}

bool KeyboardInput::IsDown(int code) const
{
    return current.contains(code) && !ignored.contains(code);
}

bool KeyboardInput::WasPressed(int code) const
{
    return pressed.contains(code) && !ignored.contains(code);
}

int KeyboardInput::GetReleasedKey() const
{
    return lastReleasedKey;
}

bool KeyboardInput::WasTyped(const char* word) const
{
    size_t length = strlen(word);
    // A longer word would reach past the history.
    if (length >= HISTORY_SIZE)
        return false;
    for (size_t i = 0; i < length; ++i) {
        // For "ab", history[1] must be 'A' and history[0], the latest release, 'B'.
        if (toupper(static_cast<unsigned char>(word[i])) != history[length - 1 - i])
            return false;
    }
    return true;
}

void KeyboardInput::ForgetTyped()
{
    memset(history, 0, sizeof(history));
}
