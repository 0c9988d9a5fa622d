#pragma once

#include "engine/Vector3.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <string>

class CharacterPlayerControl;
class GameWW2;

// A player at the keyboard and the mouse of a level: it acts only through synthetic keys, mouse moves and
// buttons, and reads the game's state the way a player reads the screen, to decide where to go and aim.
// It drives a started game, so that one driver goes on from level to level through the menu. The levels render
// small while it plays; each picture is drawn again at the full size.
class PlayDriver
{
public:
    using Condition = std::function<bool()>;
    using Target = std::function<Vector3()>;

    // Its pictures go into the folder of that name in the build folder.
    explicit PlayDriver(GameHarness& game, const char* pictureFolder = "levels");

    GameHarness& Game() { return game; }
    // The play state running now, or null.
    static GameWW2* Play();
    // The on-foot control of the level, or null while the player rides or flies.
    static CharacterPlayerControl* OnFoot();

    bool Frames(int count);
    bool Seconds(float seconds);
    void Hold(const char* key, int frames);
    // Presses until the condition holds, at most so long; false when it never did.
    bool HoldUntil(const char* key, const Condition& done, float maxSeconds);
    bool RunUntil(const Condition& done, float maxSeconds);
    // Leaves the start screen.
    void Begin();

    // The mouse moved by so much in one frame; the cursor goes back to the middle of the window first
    // when it would leave it.
    void Look(int dx, int dy);
    // Turns the on-foot view by small moves until it looks at the point; false when it cannot in time.
    bool AimAt(const Vector3& point);
    // Walks forward while steering toward the point until within the distance of it (on the ground plane).
    bool WalkTo(const Vector3& point, float within, float maxSeconds);
    // Aims at the moving target and fires in bursts while the aim is on it, until the condition holds.
    bool FireAt(const Target& target, const Condition& done, float maxSeconds);
    // The weapon of the key in hand once its switch has run; the number of the weapon now active.
    int TakeWeapon(const char* key);

    // The mission ended as won: the won flag and the menu's result 1.
    static bool Won();
    // Frames until the play state that runs now has handed over to the menu.
    bool WaitForMenu(float maxSeconds);
    // A picture of the primary camera's view of the frame the game stands at, at the full size, name.png in the
    // driver's folder. At a message, it is taken once the frame has ended (GameHarness::AtFrameEnd): drawn
    // inside the frame, it would show an update half run.
    bool WritePicture(const std::string& name);

private:
    // The mouse step toward an angle still to turn: none once within a few thousandths of a radian.
    static int Step(float angle, float gain);
    static void Learn(float& gain, float turned, int pixels);
    // One frame of turning toward the point; true when the view already looks at it.
    bool TurnToward(const Vector3& point, float tolerance);
    void SetFiring(bool down);

    GameHarness& game;
    std::string pictureFolder;
    int cursorX = 0;
    int cursorY = 0;
    int width = 0;
    int height = 0;
    bool firing = false;
    // Radians the view turns per pixel of mouse move, across and up.
    float gainX = 0.006f;
    float gainY = 0.01f;
};

// One level from its start screen through the real play state, with the stand-in menu in place of the menu
// state, on a copy of the demo game directory: for the scripts that play a single level.
class LevelRun
{
public:
    // Runs that judge no picture of theirs render at the small size.
    explicit LevelRun(int level, RenderSize size = RenderSize::Default);
    // False when the start-up failed.
    bool Start();

    GameHarness game;
    PlayDriver play{game};
};
