#pragma once

#include "engine/Singleton.h"

#include <set>

// The keyboard as the game sees it: keys are virtual-key codes, recorded as the key messages arrive and
// turned into the frame's presses and releases once per frame.
class KeyboardInput : public Singleton<KeyboardInput>
{
public:
    KeyboardInput();
    ~KeyboardInput() override;

    // Fed by the window procedure. Auto-repeated key-downs change nothing further, so a held key is pressed once.
    void KeyDown(int code);
    void KeyUp(int code);
    // Turns the key messages since the last update into this frame's presses and releases.
    void Update(float dt);
    // The keys down now count as up until they have been released: a key that chose in the menu does not act
    // in the play that follows.
    void IgnoreHeldKeys();

    bool IsDown(int code) const;
    // Whether the key went down between the last two updates.
    bool WasPressed(int code) const;
    // A key released at the last update, 0 if none; the highest code when several were.
    int GetReleasedKey() const;
    // Whether the last released keys, one per frame and oldest first, spell the word in capitals.
    bool WasTyped(const char* word) const;
    // The keys released so far spell nothing any more.
    void ForgetTyped();

private:
    // Newest first and NUL-terminated: at most HISTORY_SIZE - 1 keys.
    static constexpr int HISTORY_SIZE = 100;

    std::set<int> previous;
    std::set<int> current;
    std::set<int> pressed;
    std::set<int> released;
    std::set<int> ignored;
    int lastReleasedKey = 0;
    int lastKeyDown = 0;
    unsigned char history[HISTORY_SIZE] = {};
};
