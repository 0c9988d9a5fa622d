/*
 * Drives the menu for the end-to-end tests by sending synthetic input and then running frames, so
 * that the game can react before the state is read. Each longer move checks the page it starts
 * from, taps keys and then polls through FramesUntil, returning false when the menu is elsewhere
 * or the frames run out. The moves build on one another: PassTheLogos reaches the main menu,
 * StartMission goes from there into a level, and LeaveMission comes back.
 */
#include "tests/e2e/MenuMoves.h"

#include "engine/MainProgram.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"

namespace MenuMoves
{

namespace
{

constexpr double MENU_FRAME = 1.0 / 60.0;
constexpr double LOGO_FRAME = 0.1;
constexpr int LEVEL_FRAMES = 600; // the level page, the load and the start screen
constexpr int MENU_FRAMES = 600;  // the fade to black and the menu's start
constexpr int CLICK_FRAMES = 18;  // 0.3 s
// In client pixels: the last of the 40 steps lies 39 * 3 = 117 below the item's top.
constexpr int POINTER_STEP = 3;
constexpr int POINTER_STEPS = 40;

} // namespace

void PointerAway(GameHarness& game)
{
    SyntheticMouseMove(game.Window(), 5, 5);
    game.Frames(1);
}

bool PointAt(GameHarness& game, int item)
{
    GameWW2Menu* menu = Menu();
    if (!menu || item < 0 || item >= int(menu->GetItems().size()))
        return false;
    RECT client;
    GetClientRect(game.Window(), client);
    const MenuItem& entry = menu->GetItems()[item];
    float xScale = (client.right - client.left) / 800.0f;
    float yScale = (client.bottom - client.top) / 600.0f;
    // Positions are in 800 x 600 design units, x counted from the centre unless the alignment is
    // 0. In a client 1600 wide, x = -100 gives 800 - 200 = 600.
    int x = (client.right - client.left) / 2 + int(entry.position.x * xScale);
    if (entry.alignment == 0)
        x = int(entry.position.x * xScale) + 10;
    int top = int(entry.position.y * yScale);
    for (int step = 0; step < POINTER_STEPS; step++) {
        SyntheticMouseMove(game.Window(), x, top + step * POINTER_STEP);
        game.Frames(1);
        // The frame may have replaced the state, so the old pointer is compared before it is used.
        if (Menu() == menu && menu->GetSelection() == item)
            return true;
    }
    return false;
}

void Click(GameHarness& game)
{
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(CLICK_FRAMES);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    game.Frames(1);
}

GameWW2Menu* Menu()
{
    return dynamic_cast<GameWW2Menu*>(MainProgram::Instance()->GetCurrentState());
}

int Page()
{
    GameWW2Menu* menu = Menu();
    return menu ? menu->GetPage() : -1;
}

bool FramesUntil(GameHarness& game, const std::function<bool()>& done, int maxFrames)
{
    // A condition that already holds costs no frame; a failed frame ends the wait at once.
    for (int frame = 0; frame < maxFrames; frame++) {
        if (done())
            return true;
        if (!game.Frames(1))
            return false;
    }
    // The last frame may have fulfilled it.
    return done();
}

void Choose(GameHarness& game, int downs)
{
    for (int step = 0; step < downs; step++)
        game.Tap("Down");
    game.Tap("Space");
}

bool PassTheLogos(GameHarness& game)
{
    if (Page() != GameWW2Menu::PAGE_LOGOS)
        return false;
    game.SetFrameLength(LOGO_FRAME);
    // At most 200 * 0.1 = 20 s of game time.
    bool waiting = FramesUntil(
        game, [] { return Menu() && Menu()->IsWaitingForConfirmation(); }, 200);
    if (waiting)
        game.Tap("Space");
    bool main = waiting && FramesUntil(
                               game, [] { return Page() == GameWW2Menu::PAGE_MAIN; }, 20);
    // Restored even when the logos were not passed.
    game.SetFrameLength(MENU_FRAME);
    // The fade-in from black.
    return main && FramesUntil(
                       game, [] { return Menu()->GetLogoTimer() >= 1.0f; }, 90);
}

bool OpenTheMissionList(GameHarness& game)
{
    if (Page() != GameWW2Menu::PAGE_MAIN)
        return false;
    // A pointer over an item could select it, and Up would then start from there.
    PointerAway(game);
    if (!GameWW2Menu::quickStart)
        for (const char* letter : {"T", "U", "V", "I", "X"})
            game.Tap(letter);
    // Up from nothing selected is the last item, "QUICK START".
    game.Tap("Up");
    game.Tap("Space");
    return Page() == GameWW2Menu::PAGE_MISSIONS;
}

bool WaitForTheStartScreen(GameHarness& game, int level)
{
    return FramesUntil(
        game,
        [level] {
            // Asked anew each frame, as it can be null until the level exists.
            GameWW2* play = GameWW2::Current();
            return play && play->IsInitialised() && play->GetLevelNumber() == level && play->IsAtStartScreen();
        },
        LEVEL_FRAMES);
}

// Levels count from 1: level 5 takes four Downs.
bool StartMission(GameHarness& game, int level)
{
    if (!OpenTheMissionList(game))
        return false;
    // The list opens with the first mission selected.
    Choose(game, level - 1);
    return WaitForTheStartScreen(game, level);
}

bool LeaveMission(GameHarness& game)
{
    game.Tap("Escape");
    if (Page() != GameWW2Menu::PAGE_MAIN)
        return false;
    PointerAway(game);
    // Up from nothing selected: the last item of the pause menu, "leave".
    game.Tap("Up");
    game.Tap("Space");
    // The pause menu shows PAGE_MAIN too; only the missing suspended state tells the main menu
    // apart.
    return FramesUntil(
        game, [] { return Page() == GameWW2Menu::PAGE_MAIN && !MainProgram::Instance()->GetSuspendedState(); },
        MENU_FRAMES);
}

} // namespace MenuMoves
