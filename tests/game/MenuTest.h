#pragma once

#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2Menu.h"
#include "tests/game/DemoGameTest.h"

#include <string>
#include <vector>

// The menu run by the real MainProgram in the demo game directory, one frame at a time through the keyboard
// and the mouse, with a stand-in registered as "GameWW2" for the play state it hands over to.
class MenuTest : public DemoGameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The menu entered by a change, as at start-up or after a level; its Init runs at once.
    void Enter();
    // A stand-in play state made current, then the menu pushed over it as "esc" does.
    void EnterPushed();
    GameWW2Menu* Menu() const;
    // The state MainProgram holds now.
    GameState* Current() const;

    // Input of this frame, then the menu's update and render.
    // One update and its paints, as many as asked for.
    void Frame(float dt = 0.1f, int paints = 1);
    // Down in one frame, up in the next.
    void Tap(int code);
    // The centre of the item's hit box, in screen pixels.
    void ItemCentre(int item, int& x, int& y) const;
    void Point(int item);
    // Moved onto the item in one frame, pressed in the next and released before the one after.
    void Click(int item);
    int ItemCount() const { return int(Menu()->GetItems().size()); }
    std::string ItemText(int item) const { return Menu()->GetItems()[item].text; }

    KeyboardInput* keyboard = KeyboardInput::Instance();
    MouseInput* mouse = MouseInput::Instance();
    WW2Parameters* options = WW2Parameters::Instance();
    std::vector<std::string> boxes;

private:
    int savedBindings[KEY_BINDING_COUNT][2];
};

// The play state's stand-in: it takes up the fonts and texts as the play state does, counts its updates, and
// pushes the menu when asked.
class PlayStandIn : public GameState
{
public:
    bool Init() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool Render() override { return true; }

    static int inits;
    static int updates;
    static bool pushMenu;

private:
    GameFonts fonts;
};
