/*
 * Drives the menu through MainProgram by writing to the shared keyboard and mouse and then running
 * whole frames, and supplies the play state that stands beneath or after it. The factory entry,
 * key bindings, options and message box hook are global to the process, so SetUp replaces or saves
 * them and TearDown puts them back. Tests enter the menu with Enter or EnterPushed before they use
 * the item helpers, which need a current menu.
 */
#include "tests/game/MenuTest.h"

#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "engine/TextManager.h"
#include "game/GameWW2.h"
#include "platform/os/MessageBox.h"
#include "platform/os/VirtualKeys.h"
#include "render/TextDisplay.h"
#include "render/TextureManager.h"
#include "tests/support/MenuItemText.h"

#include <cstring>

// Static because the factory creates the state, so a test holds no instance to ask.
int PlayStandIn::inits = 0;
int PlayStandIn::updates = 0;
bool PlayStandIn::pushMenu = false;

namespace
{

GameState* CreateStandIn()
{
    return new PlayStandIn();
}

GameState* CreatePlayState()
{
    return new GameWW2();
}

} // namespace

bool PlayStandIn::Init()
{
    inits++;
    TextureManager::Instance()->Init();
    TextManager::Instance()->Load((projectPath + "text_english.csv").c_str());
    TextDisplay::Instance()->Init();
    CreateGameFonts(fonts);
    AddGameFonts(fonts);
    initialised = true;
    return true;
}

// Undoes Init in reverse: the fonts go before the text display, and the textures go last.
bool PlayStandIn::Exit()
{
    initialised = false;
    DeleteGameFonts(fonts);
    TextDisplay::Instance()->Exit();
    TextManager::Instance()->Clear();
    TextureManager::Instance()->Exit();
    return true;
}

bool PlayStandIn::Update(float)
{
    updates++;
    if (pushMenu) {
        // Cleared first, so one request pushes one menu. The two parameters are set before the
        // push so that they are in place by the time the menu starts.
        pushMenu = false;
        WW2Parameters::Instance()->inGame = true;
        WW2Parameters::Instance()->menuResult = 0;
        MainProgram::Instance()->PushState("GameWW2Menu");
    }
    return true;
}

void MenuTest::SetUp()
{
    DemoGameTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    SetMessageBoxHook([this](const char*, const char* text) { boxes.push_back(text); });
    GameStateFactory::Instance()->Register("GameWW2", CreateStandIn);
    PlayStandIn::inits = 0;
    PlayStandIn::updates = 0;
    memcpy(savedBindings, keyBindings, sizeof(savedBindings));
    *options = WW2Parameters();
    options->firstStart = false;
    mouse->Set(0, 0, 0);
    Frame();
}

void MenuTest::TearDown()
{
    MainProgram::Instance()->Exit();
    GameStateFactory::Instance()->Register("GameWW2", CreatePlayState);
    memcpy(keyBindings, savedBindings, sizeof(savedBindings));
    *options = WW2Parameters();
    GameWW2Menu::quickStart = false;
    // The hook captures this fixture and must not outlive it.
    SetMessageBoxHook(nullptr);
    mouse->Set(0, 0, 0);
    // A typed word counts until another key goes up: the next test must not find this one's word typed.
    keyboard->KeyDown(VK_SPACE);
    keyboard->Update(0.1f);
    keyboard->KeyUp(VK_SPACE);
    keyboard->Update(0.1f);
    mouse->Update(0.1f);
    DemoGameTest::TearDown();
}

void MenuTest::Enter()
{
    MainProgram::Instance()->ChangeState("GameWW2Menu");
    // The change takes effect in an update; a step of zero lets no game time pass.
    MainProgram::Instance()->Update(0.0f);
    ASSERT_NE(Menu(), nullptr);
}

void MenuTest::EnterPushed()
{
    MainProgram::Instance()->ChangeState("GameWW2");
    MainProgram::Instance()->Update(0.0f);
    PlayStandIn::pushMenu = true;
    MainProgram::Instance()->Update(0.0f);
    ASSERT_NE(Menu(), nullptr);
}

GameWW2Menu* MenuTest::Menu() const
{
    // Null whenever the current state is not the menu, which is how tests see that it has closed.
    return dynamic_cast<GameWW2Menu*>(Current());
}

GameState* MenuTest::Current() const
{
    return MainProgram::Instance()->GetCurrentState();
}

// The devices are updated first so that the program sees this frame's input. With zero paints the
// frame updates without drawing.
void MenuTest::Frame(float dt, int paints)
{
    keyboard->Update(dt);
    mouse->Update(dt);
    MainProgram::Instance()->Update(dt);
    for (int paint = 0; paint < paints; paint++)
        MainProgram::Instance()->Render();
}

void MenuTest::Tap(int code)
{
    keyboard->KeyDown(code);
    Frame();
    keyboard->KeyUp(code);
    Frame();
}

void MenuTest::ItemCentre(int item, int& x, int& y) const
{
    x = y = 0;
    // The menu is tested first because ItemCount dereferences it. On failure the point stays at 0,
    // 0, so callers still have defined coordinates.
    if (!Menu() || item >= ItemCount()) {
        ADD_FAILURE() << "no item " << item;
        return;
    }
    const MenuItem& entry = Menu()->GetItems()[item];
    Rect text = MenuItemText(entry);
    // At 800 x 600 the design space is the screen.
    x = int(text.x + entry.position.x + 0.5f * text.width);
    y = int(text.y + entry.position.y + 0.5f * text.height);
}

// Only places the pointer; the menu notices it in the next Frame.
void MenuTest::Point(int item)
{
    int x, y;
    ItemCentre(item, x, y);
    mouse->Set(x, y, 0);
}

void MenuTest::Click(int item)
{
    int x, y;
    ItemCentre(item, x, y);
    mouse->Set(x, y, 0);
    Frame();
    mouse->Set(x, y, MouseInput::BUTTON_LEFT);
    Frame();
    // Takes the pointer off the items and lets the button go, but this counts only from the next
    // Frame.
    mouse->Set(-1, -1, 0);
}
