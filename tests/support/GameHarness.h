#pragma once

#include "engine/Factories.h"
#include "engine/WW2Parameters.h"
#include "platform/os/WindowTypes.h"
#include "tests/support/GameDirectory.h"

#include <filesystem>
#include <functional>
#include <string>

// Scripted play: the game linked into the test, started in a temporary game directory and driven one frame
// at a time on the manual clock, with input fed through the window system's synthetic events.
// The harness that started the game takes it down when destroyed, as the process's end would: the shutdown,
// the end of a save still being written, then every manager made since the start, newest first; it puts the options,
// the player, the cursor's show count, the frame-control switches (which the editor's control panel sets, and a game
// without the editor never reads again) and the game states that a test replaced (a stand-in menu) back, so that the
// next harness in the process starts the game afresh.
class GameHarness
{
public:
    // A game directory whose configuration names the project ("Probe" enters the test state "GameProbe").
    explicit GameHarness(const std::string& project = "Probe");
    GameHarness(const std::string& project, DemoCopy demo);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Runs the application's start-up in the game directory and the first idle call, which takes the frame
    // step's reference time, with the random numbers back at their start. False when the start-up failed.
    bool Start();
    // Each frame moves the clock on by the frame length, then runs the waiting messages, one idle call and
    // its paint. False once the game has quit.
    bool Frames(int count = 1);
    void SetFrameLength(double seconds) { frameLength = seconds; }
    // Frames until the game quits, at most the given number; false when it did not.
    bool RunUntilQuit(int maxFrames = 100);
    // While a level plays past its start screen, the game paints only one frame in a few, and renders at a
    // small size but in the car's ride: for runs that draw each picture again at the full size
    // (RepaintAtFullSize) or judge none of those frames. Drawing is most of a frame's cost in software; the
    // frames it skips still run the whole update. The menu, the loading and the start screens keep the full
    // size, the size the game started at, and paint every frame.
    void RenderLevelsSmall(bool small) { levelsSmall = small; }
    // Which frames paint only one in a few: those of a level played small, the default; none, for the editor,
    // whose windows take their input in the paint, while its level is drawn small; or those of every state, the
    // menu and the start screens too, for runs that judge their state, not their pixels, and draw each picture
    // again (RepaintAtFullSize). A frame not painted is only a picture not drawn: the game's state moves in its
    // update alone.
    enum class SkippedPaints { OfSmallLevels, None, OfEveryState };
    void SkipPaints(SkippedPaints which) { skippedPaints = which; }
    // Draws the frame the game stands at again at the full size, without moving it on; nothing when it was
    // painted at that size.
    void RepaintAtFullSize();
    // Frames of which no picture is taken and no pixel is read (a wait for the messages to fade), run as
    // RenderLevelsSmall(true) runs them; then the frame reached is drawn at the full size again, for what reads
    // the picture next (a save's thumbnail).
    bool UnseenFrames(int count);
    // Runs the call once the frame that runs now has ended, unless the game quit in it: for what a message
    // heard inside the frame cannot do there, such as drawing the moment it marks.
    void AtFrameEnd(std::function<void()> call) { frameEnd = std::move(call); }

    // Keys are named as on the keyboard: "A", "Return", "Escape", "Left Shift".
    void KeyDown(const char* key);
    void KeyUp(const char* key);
    // Down in one frame, up in the next.
    void Tap(const char* key);

    HWND Window() const;
    bool HasQuit() const;
    int QuitCode() const;
    const GameDirectory& Directory() const { return directory; }

private:
    void FitRaster(bool small);
    // One frame's messages and idle call, with its paint or with the paint taken back.
    bool RunFrame(bool paint);

    GameDirectory directory;
    // The options, the key bindings and the game states as they were when the harness was made, before the
    // test, the start-up and the play changed them.
    WW2Parameters savedOptions;
    int savedBindings[KEY_BINDING_COUNT][2] = {};
    GameStateFactory states;
    float savedSpeed;
    bool savedPaused;
    bool savedPhysics;
    float savedStepTime;
    std::filesystem::path previousDirectory;
    // How many managers lived before the start, and the cursor's show count then.
    size_t managersBefore = 0;
    int cursorCount = 0;
    double frameLength = 1.0 / 60.0;
    bool levelsSmall = false;
    SkippedPaints skippedPaints = SkippedPaints::OfSmallLevels;
    // Frames run since the last one painted, and whether the frame the game stands at was painted.
    int unpaintedFrames = 0;
    bool painted = true;
    int fullWidth = 0;
    int fullHeight = 0;
    std::function<void()> frameEnd;
};
