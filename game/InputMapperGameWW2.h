#pragma once

#include "engine/InputMapper.h"

// The play state's actions from the key bindings, the mouse, a few fixed keys and four typed cheat words.
// It takes no device. Mappers registered before it (the default one) answer the names they know first.
class InputMapperGameWW2 : public InputMapper
{
public:
    const char* GetClassName() const override { return "InputMapperGameWW2"; }
    bool StartMapping(const char* /*device*/) override { return false; }
    float GetValue(const char* name) override;
    bool StopMapping(const char* /*device*/) override { return false; }
    // While the level's start screen shows, the game stands still: only the space bar that leaves it is
    // answered, and every other action of the play reads 0.
    void SetStartScreen(bool shown) { startScreen = shown; }
    // A typed cheat word counts once: once the keys spell one, they are forgotten. For the end of the play
    // state's frame, when every reader of the frame has seen the word.
    void ForgetTypedWord();

    // A binding code's value this frame: keys 1 while down; -1 and -2 the left (1) and right (2) button
    // while held; -3 and -4 the wheel steps up (positive) and down (negative).
    static float CodeHeld(int code);
    // The same, but keys and buttons only in the frame they went down.
    static float CodePressed(int code);

private:
    bool startScreen = false;
};
