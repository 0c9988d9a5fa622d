/*
 * Runs the main menu and the pause menu as one game state built from pages. SetPage rebuilds a
 * page's items, Update turns input into a selection and passes a chosen item to the Choose
 * methods, and those change the page, start a level, pop the state or end the game. Render draws
 * the background picture first and the page's texts over it. The flag pushed, read in Init,
 * decides whether the engine singletons are set up and torn down here or left to the level
 * underneath. Positions are held in design units, so ApplyScreenScale has to run before anything
 * is drawn or hit-tested.
 */
#include "game/GameWW2Menu.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MainProgram.h"
#include "engine/MouseInput.h"
#include "engine/Profiler.h"
#include "engine/RenderWindow.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/GameSettings.h"
#include "game/InitGameLevel.h"
#include "game/InputMapperGameWW2Menu.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/World.h"
#include "platform/os/Cursor.h"
#include "render/PrimaryCamera.h"
#include "render/Primitives2D.h"
#include "render/RenderWare.h"
#include "render/TextDisplay.h"
#include "render/Texture.h"
#include "render/TextureManager.h"
#include "render/World.h"
#include "sound/SampleManager.h"
#include "sound/SoundEngine.h"
#include "sound/SoundFxInfo.h"
#include "sound/Voice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

GameState* CreateGameWW2Menu()
{
    return new GameWW2Menu();
}

// Initialising this constant runs the registration during static initialisation; the comma
// operator drops the call's result and yields true.
const bool registered = (GameStateFactory::Instance()->Register("GameWW2Menu", CreateGameWW2Menu), true);

constexpr float WORLD_EXTENT = 1000.0f;
constexpr int LAST_LEVEL = 10;
constexpr int BACK_TEXT = 1300;
constexpr float BACK_Y = 500.0f;
constexpr int WAIT_TEXT = 1553;
// The last logo halts here for a confirmation. It must stay below the 2.5 at which DrawLogoOverlay
// starts fading out, or the prompt would stand on a darkened picture.
constexpr float LOGO_WAIT_TIME = 2.4f;
// The fade-out is complete at 3.0, which leaves 0.3 seconds of black before the next logo.
constexpr float LOGO_TIME = 3.3f;
// Design units per second: a line spacing of 50 passes in about 1.7 seconds.
constexpr float SCROLL_SPEED = 30.0f;
constexpr float SCROLL_LINE_SPACING = 50.0f;
// The window of the scrolling lines, in design units: inside the backgrounds' panel (150 to 650 across, 62.5 to
// 569 down), on the victory page below its picture's title.
constexpr float SCROLL_LEFT = 160.0f;
constexpr float SCROLL_RIGHT = 640.0f;
constexpr float CREDITS_SCROLL_TOP = 80.0f;
constexpr float VICTORY_SCROLL_TOP = 150.0f;
constexpr float SCROLL_BOTTOM = 550.0f;
// Inside the panel, above the main items.
constexpr float QUICK_START_Y = 120.0f;
// The ten missions in the panel, above its back item.
constexpr float MISSION_LIST_TOP = 90.0f;
// The tenth row starts at 90 + 9 * 36 = 414, clear of the back item at 500.
constexpr float MISSION_ROW = 36.0f;
constexpr float MISSION_LIST_SCALE = 0.6f;
constexpr float SCROLL_START = 600.0f; // the first line's top at the scroll offset 0
constexpr int SCROLLER_TEXT = 999;
constexpr int CREDITS_FIRST_LINE = 8;
constexpr int LEVEL_PICTURE_PRESENTS = 5;

// The design space is 800 x 600.
constexpr float DESIGN_X = 0.00125f;
// Reciprocals of the design size: a screen 1200 pixels high gives a vertical scale of 2.
constexpr float DESIGN_Y = 0.0016666667f;

const float MAIN_MENU_Y[] = {200.0f, 265.0f, 330.0f, 395.0f, 460.0f};
// The order is a contract with MAIN_TARGETS in ChooseMain, as that of PAUSE_MENU_TEXTS is with
// PAUSE_TARGETS: an item's index picks its target.
const int MAIN_MENU_TEXTS[] = {1700, 1701, 1702, 1703, 1704};
const int PAUSE_MENU_TEXTS[] = {1705, 1701, 1706, 1702, 1707};
const int OPTIONS_TEXTS[] = {1100, 1101, 1102, 1103};
// The difficulties, easiest first.
const int NEW_GAME_TEXTS[DIFFICULTY_COUNT] = {1150, 1151, 1152};
const float OPTION_Y[] = {150.0f, 210.0f, 270.0f, 330.0f};

// Backgrounds 0 to 3; LoadBackground forms the names of the higher indices itself.
const char* const BACKGROUND_NAMES[] = {"menu\\mainmenu_background.bmp", "menu\\loadgame_background.bmp",
                                        "menu\\options_background.bmp", "menu\\credits_background.bmp"};
const char* const LOGO_NAMES[] = {"menu\\LogoKestrane.bmp", "menu\\LogoTolvern.bmp", "menu\\LogoGame.bmp"};
const char* const MENU_SOUNDS[] = {"music", "menuclick", "menuover"};

} // namespace

// Static, so that the unlocked item outlasts this menu object and is there again when a later menu
// is created.
bool GameWW2Menu::quickStart = false;

String GameWW2Menu::Text(int id)
{
    return TextManager::Instance()->GetText(id, 0);
}

float GameWW2Menu::Value(const char* action)
{
    return InputController::Instance()->GetValue(action);
}

// Sets up the singletons, the menu's own world and the first page. The options come first, because
// the texture folder and the choice of the first page are taken from them.
bool GameWW2Menu::Init()
{
    WW2Parameters* options = WW2Parameters::Instance();
    options->Load("options.txt");
    texturePath = options->quality != 0 ? "texturesHigh\\" : "texturesLow\\";
    qualityName = options->quality != 0 ? "High" : "Low";
    Profiler::Instance()->Init();
    // Kept for the whole life of the state: Exit must tear down exactly what was set up here, even
    // if inGame has changed by then.
    pushed = options->inGame;
    // The logos open the game: a pause, also of a level started without the menu, goes straight to its page.
    if (pushed)
        options->firstStart = false;
    if (!pushed) {
        TextureManager::Instance()->Init();
        TextManager::Instance()->Load((projectPath + "text_english.csv").c_str());
    }
    inputMapper = new InputMapperGameWW2Menu();
    InputController::Instance()->RegisterInputMapper(inputMapper);
    // Has its counterpart in Exit under the same condition; a change to one side needs the other.
    if (!pushed) {
        CreateGameFonts(fonts);
        TextDisplay::Instance()->Init();
        AddGameFonts(fonts);
    }

    RenderWare* renderWare = RenderWare::Instance();
    menuWorld = new World();
    menuWorld->CreateWorld(
        gfx::BoundingBox{{-WORLD_EXTENT, -WORLD_EXTENT, -WORLD_EXTENT}, {WORLD_EXTENT, WORLD_EXTENT, WORLD_EXTENT}});
    // Remembered so that Exit can give the renderer back the world it had before the menu.
    previousWorld = renderWare->GetWorld();
    renderWare->SetWorld(menuWorld);
    renderWare->SetCamera(renderWare->GetPrimaryCamera());
    ApplyScreenScale();

    backgroundIndex = 0;
    // Already past the half second in which DrawPage fades the main page in, so a menu opened
    // without logos appears at once. The logo page sets the timer to 0 and leaves it there for the
    // fade.
    logoTimer = 1.0f;
    if (options->firstStart)
        for (int logo = 0; logo < LOGO_COUNT; logo++)
            logos[logo] = LoadPicture(LOGO_NAMES[logo]);
    sliderBar = LoadPicture("menu\\slider1.bmp");
    sliderKnob = LoadPicture("menu\\slider2.bmp");
    pulseTime = 0.0f;

    // The order of the tests is a priority: a savegame waiting to be loaded beats the logos, and
    // these beat the result of a finished level.
    int firstPage = PAGE_MAIN;
    if (!options->savegameToLoad.empty()) {
        firstPage = PAGE_LEVEL;
    } else if (options->firstStart) {
        firstPage = PAGE_LOGOS;
        options->firstStart = false;
    } else if (options->menuResult != 0) {
        // Moves on to the next mission: after level 3 the level page opens for 4, after level 10
        // the value 11 opens the victory page, and anything higher falls back to the main page.
        options->level++;
        firstPage = options->level <= LAST_LEVEL       ? PAGE_LEVEL
                    : options->level == LAST_LEVEL + 1 ? PAGE_VICTORY
                                                       : PAGE_MAIN;
    }
    SetPage(firstPage);
    if (!pushed)
        LoadSounds();
    BuildVideoModeList();
    // Update and Render do nothing and return false until this is set.
    initialised = true;
    return true;
}

// Loads the three samples, registers an effect for each and starts the music. The effects are
// registered even when sound is off; only the music is skipped then.
void GameWW2Menu::LoadSounds()
{
    SoundEngine* engine = SoundEngine::Instance();
    engine->SetCurrentIndex(0);
    engine->LoadSample("music", (projectPath + "music\\menu.ogg").c_str(), 17);
    engine->LoadSample("menuclick", (projectPath + "sfx\\menuclick.ogg").c_str(), 1);
    engine->LoadSample("menuover", (projectPath + "sfx\\menuover.ogg").c_str(), 1);
    engine->SetCurrentIndex(1);
    // Effect and sample share one name, which is the name PlaySound looks up.
    for (const char* name : MENU_SOUNDS) {
        SoundFxInfo* info = new SoundFxInfo();
        info->sampleName = name;
        engine->RegisterFx(name, info);
    }
    if (!engine->IsEnabled())
        return;
    Voice* music = new Voice();
    music->SetName("music");
    music->SetEffect(engine->FindFx("music"));
    // A voice the engine accepts is left to it; only a refused one still belongs to this method
    // and is deleted.
    if (engine->AddVoice(music))
        music->PlayLooped();
    else
        delete music;
}

// Undoes Init. Updating and drawing are shut off first, and the options are saved last.
bool GameWW2Menu::Exit()
{
    initialised = false;
    // Has to come before the texture manager's own Exit below, since the pictures are handed back
    // to that manager.
    ReleasePictures();
    if (!pushed)
        DeleteGameFonts(fonts);
    if (menuWorld) {
        // The renderer must let go of the menu's world before it is deleted, or it would keep a
        // dangling pointer. The input mapper below is unregistered before its deletion for the
        // same reason.
        RenderWare::Instance()->SetWorld(previousWorld);
        menuWorld->DestroyWorld();
        delete menuWorld;
        menuWorld = nullptr;
    }
    InputController::Instance()->UnregisterInputMapper(inputMapper);
    delete inputMapper;
    inputMapper = nullptr;
    // When pushed, sounds, texts and textures stay as they are, because the level underneath goes
    // on using them.
    if (!pushed) {
        SoundEngine::Instance()->Clear();
        SampleManager::Instance()->RemoveAllSamples();
        TextManager::Instance()->Clear();
        TextDisplay::Instance()->Exit();
        TextureManager::Instance()->Exit();
        Profiler::Instance()->Exit();
    }
    SaveOptions();
    return true;
}

// Warns only when a save fails after one that worked, or for the first time. While saving keeps
// failing the flag stays set and the message is not repeated; a success clears it, so a later
// failure is reported again.
void GameWW2Menu::SaveOptions()
{
    bool saved = WW2Parameters::Instance()->Save("options.txt");
    if (!saved && !optionsUnsaved)
        DebugMessageBox("The options could not be saved to <options.txt>: what was changed on the options pages "
                        "lasts only until the game ends. The log says why.");
    optionsUnsaved = !saved;
}

// Each pointer is set to null as its texture is handed back, so no member is left pointing at a
// removed picture and LoadBackground would load it afresh.
void GameWW2Menu::ReleasePictures()
{
    TextureManager* textures = TextureManager::Instance();
    for (Texture*& logo : logos)
        textures->RemoveTexture(std::exchange(logo, nullptr));
    for (Texture*& background : backgrounds)
        textures->RemoveTexture(std::exchange(background, nullptr));
    textures->RemoveTexture(std::exchange(sliderBar, nullptr));
    textures->RemoveTexture(std::exchange(sliderKnob, nullptr));
    for (SavegameSlot& slot : slots)
        textures->RemoveTexture(std::exchange(slot.thumbnail, nullptr));
}

Texture* GameWW2Menu::LoadPicture(const char* name)
{
    return TextureManager::Instance()->CreateTexture((projectPath + name).c_str(), nullptr);
}

// Loads a background on first use and returns at once when it is already there or the index is out
// of range. A level's index is its number plus 3, so index 7 loads level04.bmp; the last index is
// the victory picture. A slot still null after loading is tried again on the next call.
void GameWW2Menu::LoadBackground(int index)
{
    if (index < 0 || index >= BACKGROUND_COUNT || backgrounds[index])
        return;
    if (index < 4)
        backgrounds[index] = LoadPicture(BACKGROUND_NAMES[index]);
    else if (index < BACKGROUND_COUNT - 1)
        backgrounds[index] = LoadPicture(FormatString("menu\\level%02d.bmp", index - 3).c_str());
    else
        backgrounds[index] = LoadPicture("menu\\LevelWin.bmp");
}

// Plays one sound and forgets it: the voice goes to the engine as an auto-delete voice, so no
// pointer is kept here. Disabled sound or an unknown effect makes the call do nothing.
void GameWW2Menu::PlaySound(const char* effect)
{
    SoundEngine* engine = SoundEngine::Instance();
    SoundFxInfo* info = engine->FindFx(effect);
    if (!engine->IsEnabled() || !info)
        return;
    Voice* voice = new Voice();
    voice->SetName(effect);
    voice->SetEffect(info);
    if (engine->AddAutoDeleteVoice(voice))
        voice->Play();
    else
        delete voice;
}

// The one way to change pages. The page number must be set before BuildPage, which switches on it,
// and the selection after it. Passing the current page rebuilds it. References into items are
// invalid afterwards.
void GameWW2Menu::SetPage(int newPage)
{
    items.clear();
    chosenIndex = -1;
    page = newPage;
    BuildPage();
    // The capture page starts with nothing selected, so that it captures at once.
    selection = page == PAGE_KEY_CAPTURE ? NO_SELECTION : 0;
    // Where the pointer rests when the page opens is no choice: the keys choose until it moves.
    RememberPointer();
}

void GameWW2Menu::AddItem(const String& text, float y)
{
    items.emplace_back(text, 0.0f, y);
}

void GameWW2Menu::AddText(int textId, float y)
{
    AddItem(Text(textId), y);
}

// Fills items for the current page and sets its background. The order in which items are added
// matters more than their height on the screen, because the Choose methods know an item by its
// index alone.
void GameWW2Menu::BuildPage()
{
    const int* texts = pushed ? PAUSE_MENU_TEXTS : MAIN_MENU_TEXTS;
    switch (page) {
    case PAGE_MAIN:
        backgroundIndex = 0;
        for (int item = 0; item < 5; item++)
            AddText(texts[item], MAIN_MENU_Y[item]);
        // Stands above the others but is added last, as index 5, which MAIN_TARGETS sends to the
        // missions page. Stepping up from item 0 wraps round to it, so the keys still follow the
        // picture.
        if (quickStart && !pushed)
            AddItem("QUICK START", QUICK_START_Y);
        break;
    case PAGE_MISSIONS:
        backgroundIndex = 2;
        for (int mission = 0; mission < LAST_LEVEL; mission++) {
            // Item 0 is mission 1 with text 1750, item 9 is mission 10 with text 1759; Choose adds
            // the 1 back.
            AddText(1750 + mission, MISSION_LIST_TOP + MISSION_ROW * mission);
            items.back().scale = MISSION_LIST_SCALE;
        }
        AddText(BACK_TEXT, BACK_Y);
        break;
    case PAGE_LOAD:
    case PAGE_SAVE:
        backgroundIndex = 1;
        ScanSavegames();
        // This item must be the first: CanStepOnto treats index 0 as the one that
        // FirstSavegameItemBlocked can lock. Back is index 1, and the slot items are added after
        // it.
        AddText(page == PAGE_LOAD ? 1760 : 1761, 430.0f);
        AddText(BACK_TEXT, BACK_Y);
        AddSlotItems(page == PAGE_SAVE);
        break;
    case PAGE_OPTIONS:
        backgroundIndex = 2;
        for (int item = 0; item < 4; item++)
            AddText(OPTIONS_TEXTS[item], OPTION_Y[item]);
        AddText(BACK_TEXT, BACK_Y);
        break;
    case PAGE_CREDITS:
    case PAGE_VICTORY:
        backgroundIndex = page == PAGE_CREDITS ? 3 : 14;
        scrollOffset = 0.0f;
        break;
    case PAGE_NEW_GAME:
        backgroundIndex = 2;
        for (int item = 0; item < DIFFICULTY_COUNT; item++)
            AddText(NEW_GAME_TEXTS[item], OPTION_Y[item]);
        AddText(BACK_TEXT, BACK_Y);
        break;
    case PAGE_LEVEL:
        // Level 1 shows background 4; the level must therefore be set before the page is.
        backgroundIndex = WW2Parameters::Instance()->level + 3;
        break;
    case PAGE_LOGOS:
        logoIndex = 0;
        logoTimer = 0.0f;
        waitingForConfirmation = false;
        break;
    default:
        BuildOptionPage();
        break;
    }
}

// The result is false when the menu is not initialised or when the player chose to quit; that
// false comes up from ChooseMain through Choose and UpdatePage.
bool GameWW2Menu::Update(float dt)
{
    if (!initialised)
        return false;
    // The update lays out and hit-tests at the scale the frame is drawn at.
    ApplyScreenScale();
    SoundEngine::Instance()->Update(dt);
    bool running = UpdatePage(dt);
    pulseTime += dt;
    return running;
}

bool GameWW2Menu::Selected() const
{
    return Value("menu select") != 0.0f;
}

// Pages that handle their own input return from within the switch. The others break out of it to
// the shared navigation and choice at the end.
bool GameWW2Menu::UpdatePage(float dt)
{
    switch (page) {
    case PAGE_LOGOS:
        UpdateLogos(dt);
        return true;
    case PAGE_LEVEL:
        ShowLevelPicture();
        // StartLevel has made this call already, but Init opens the level page directly for a
        // savegame or the next mission, and those ways pass only through here.
        InitGameLevel();
        // Cleared so that the next menu does not take an old result for a finished level and
        // advance again.
        WW2Parameters::Instance()->menuResult = 0;
        MainProgram::Instance()->ChangeState("GameWW2");
        return true;
    case PAGE_CREDITS:
    case PAGE_VICTORY:
        scrollOffset += SCROLL_SPEED * dt;
        // Tested before the select action, so a page that has scrolled out returns without a click
        // sound.
        if (ScrollerEnded()) {
            SetPage(PAGE_MAIN);
            return true;
        }
        if (Selected()) {
            PlaySound("menuclick");
            SetPage(PAGE_MAIN);
        }
        return true;
    case PAGE_MAIN:
        if (logoTimer < 1.0f)
            logoTimer += dt;
        // The page is rebuilt to gain the extra item. The second test makes this happen once, even
        // while the action stays active.
        if (Value("cheat quickstart") != 0.0f && !quickStart) {
            quickStart = true;
            SetPage(PAGE_MAIN);
        }
        break;
    case PAGE_LOAD:
    case PAGE_SAVE:
        // Called on both sides of Navigate, because the pointer search there selects item 0
        // without asking whether it is blocked. The second call comes before the choice is read.
        BlockFirstSavegameItem();
        Navigate();
        BlockFirstSavegameItem();
        if (Selected() && selection >= 0) {
            PlaySound("menuclick");
            ChooseSavegame(selection);
        }
        ShowSaveOverwrite();
        return true;
    case PAGE_KEY_CAPTURE:
        Navigate();
        CaptureKey();
        // Only item 0 acts here, and the page opens with nothing selected, so a select action
        // chooses nothing until the player has moved onto it.
        if (Selected() && selection == 0) {
            PlaySound("menuclick");
            SetPage(PAGE_KEYS);
        }
        return true;
    case PAGE_VOLUME:
        UpdateVolumeSliders();
        break;
    }
    Navigate();
    // A negative selection names no item and must not reach Choose, which uses it as an array
    // index.
    if (!Selected() || selection < 0)
        return true;
    PlaySound("menuclick");
    return Choose(selection);
}

// Expects a valid index of the current page. The target tables are read without a range check, so
// an item added to one of these pages needs an entry at the same position.
bool GameWW2Menu::Choose(int item)
{
    static const int OPTIONS_TARGETS[] = {PAGE_VOLUME, PAGE_VIDEO_MODE, PAGE_DETAIL, PAGE_CONTROLS, PAGE_MAIN};
    static const int CONTROLS_TARGETS[] = {PAGE_MOUSE, PAGE_KEYS, PAGE_OPTIONS};
    switch (page) {
    case PAGE_MAIN:
        return ChooseMain(item);
    case PAGE_MISSIONS:
        // Items 0 to 9 start levels 1 to 10; item 10 is the back item.
        if (item < LAST_LEVEL)
            StartLevel(item + 1);
        else
            SetPage(PAGE_MAIN);
        break;
    case PAGE_OPTIONS:
        SetPage(OPTIONS_TARGETS[item]);
        break;
    case PAGE_NEW_GAME:
        if (item < DIFFICULTY_COUNT) {
            // The item index is stored as the difficulty itself, so the order of NEW_GAME_TEXTS
            // fixes what each value means.
            WW2Parameters::Instance()->difficulty = item;
            StartLevel(1);
        } else
            SetPage(PAGE_MAIN);
        break;
    case PAGE_CONTROLS:
        SetPage(CONTROLS_TARGETS[item]);
        break;
    default:
        ChooseOption(item);
        break;
    }
    return true;
}

// Handles the items that leave the menu and looks up the page for the rest. The -1 entries only
// hold the places of those leaving items, which return before the table is read.
bool GameWW2Menu::ChooseMain(int item)
{
    static const int MAIN_TARGETS[] = {PAGE_NEW_GAME, PAGE_LOAD, PAGE_OPTIONS, PAGE_CREDITS, -1, PAGE_MISSIONS};
    static const int PAUSE_TARGETS[] = {-1, PAGE_LOAD, PAGE_SAVE, PAGE_OPTIONS, -1};
    if (!pushed && item == 4) {
        SaveOptions();
        CloseRenderWindow();
        return false;
    }
    if (pushed && (item == 0 || item == 4)) {
        // Resume leaves the result at 0; the play state reads it when it resumes.
        if (item == 4)
            WW2Parameters::Instance()->menuResult = 1;
        MainProgram::Instance()->PopState();
        return true;
    }
    SetPage(pushed ? PAUSE_TARGETS[item] : MAIN_TARGETS[item]);
    return true;
}

// Prepares a fresh start and opens the level page; the state itself changes in the next
// UpdatePage. The level is set first because BuildPage derives the picture from it, and the
// savegame name is emptied so that none is carried into the new game.
void GameWW2Menu::StartLevel(int level)
{
    WW2Parameters* options = WW2Parameters::Instance();
    options->level = level;
    options->savegameToLoad = "";
    InitGameLevel();
    SetPage(PAGE_LEVEL);
}

// Draws outside Render, because the state change follows within the same update and no ordinary
// frame of this page would come first.
void GameWW2Menu::ShowLevelPicture()
{
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    if (!camera)
        return;
    // Presented several times, so that every buffer of the swap chain holds it while the level loads.
    for (int present = 0; present < LEVEL_PICTURE_PRESENTS; present++) {
        LoadBackground(backgroundIndex);
        DrawFullScreen(BackgroundPicture());
        camera->ShowRaster();
    }
}

// Does not load anything: callers run LoadBackground first. A null result is accepted by
// DrawPicture, which then draws nothing.
Texture* GameWW2Menu::BackgroundPicture() const
{
    return backgroundIndex >= 0 && backgroundIndex < BACKGROUND_COUNT ? backgrounds[backgroundIndex] : nullptr;
}

// The earlier logos run through on time alone and ignore input. The last one runs to 2.4 seconds,
// waits there for a select action and then runs on to its end at 3.3.
void GameWW2Menu::UpdateLogos(float dt)
{
    if (logoIndex < LOGO_COUNT - 1) {
        logoTimer += dt;
    } else if (logoTimer < LOGO_WAIT_TIME) {
        logoTimer += dt;
        // Reaching the mark exactly also waits: a timer that lands on it must not run past.
        if (logoTimer >= LOGO_WAIT_TIME) {
            // Set to the exact mark, so that the test for less than LOGO_WAIT_TIME fails from now
            // on and later updates reach the waiting branch, then the running one.
            logoTimer = LOGO_WAIT_TIME;
            waitingForConfirmation = true;
        }
    } else if (waitingForConfirmation) {
        if (Selected())
            waitingForConfirmation = false;
    } else {
        logoTimer += dt;
    }
    // Held at 0 until the wait begins, so the prompt's pulse starts from the same brightness each
    // time.
    if (!waitingForConfirmation)
        pulseTime = 0.0f;
    if (logoTimer <= LOGO_TIME)
        return;
    logoIndex++;
    // The main page continues from this 0, which is what makes it fade in after the last logo.
    logoTimer = 0.0f;
    if (logoIndex >= LOGO_COUNT) {
        SetPage(PAGE_MAIN);
        ShowCursor(true);
    }
}

// Applies the keys first and the pointer second, so a pointer that moves or clicks overrides a key
// step of the same frame. Restarting the pulse gives each key step the same starting colour.
void GameWW2Menu::Navigate()
{
    int previous = selection;
    if (Value("menu up") != 0.0f) {
        pulseTime = 0.0f;
        Step(-1);
    }
    if (Value("menu down") != 0.0f) {
        pulseTime = 0.0f;
        Step(1);
    }
    // A pointer at rest leaves the selection to the keys: only a move or a click puts it on the item below.
    int buttons;
    MouseInput::Instance()->GetButtonEvents(buttons);
    // PointerHasMoved stands first so that it runs in each call and keeps the remembered position
    // current. A click searches again even at rest: the item under it is selected before the
    // select action is read, and a click beside the items selects nothing.
    if (PointerHasMoved() || buttons != 0)
        FindItemUnderPointer();
    // Silent when the selection is lost or when it leaves the blocked state, since neither is a
    // step from one item to another.
    if (selection != previous && selection != NO_SELECTION && previous != BLOCKED)
        PlaySound("menuover");
}

// Expects an index within items. Item 0 is checked for blocking on whatever page is open, so
// FirstSavegameItemBlocked has to answer for pages without savegames too.
bool GameWW2Menu::CanStepOnto(int item) const
{
    if (items[item].notSelectable)
        return false;
    return item != 0 || !FirstSavegameItemBlocked();
}

void GameWW2Menu::Step(int direction)
{
    int count = int(items.size());
    // With nothing selected, down starts before the first item and up starts behind the last.
    int item = selection >= 0 ? selection : (direction > 0 ? -1 : count);
    for (int tried = 0; tried < count; tried++) {
        // Adding count keeps the remainder from going negative: up from item 0 of 5 gives (0 - 1 +
        // 5) % 5 = 4. An empty page never gets here, so there is no division by zero, and if no
        // item can be stepped onto the selection stays.
        item = (item + direction + count) % count;
        if (CanStepOnto(item)) {
            selection = item;
            return;
        }
    }
}

// Asking also stores the new position, so a second call in the same frame reports no movement.
// Positions are compared as whole numbers, which ignores smaller shifts.
bool GameWW2Menu::PointerHasMoved()
{
    int x = pointerX;
    int y = pointerY;
    RememberPointer();
    return x != pointerX || y != pointerY;
}

void GameWW2Menu::RememberPointer()
{
    pointerX = int(Value("menu mouse x"));
    pointerY = int(Value("menu mouse y"));
}

void GameWW2Menu::FindItemUnderPointer()
{
    // Cleared first, so that a pointer over empty space leaves nothing selected.
    selection = NO_SELECTION;
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    // Font, scale and alignment must match those of DrawItems, or the measured rectangles would
    // not lie where the texts are drawn.
    display->style.xScale = display->style.yScale = 1.0f;
    display->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    display->SetFont("headline");
    float x = Value("menu mouse x");
    float y = Value("menu mouse y");
    for (int item = 0; item < int(items.size()); item++) {
        const MenuItem& entry = items[item];
        if (entry.notSelectable)
            continue;
        display->style.xScale = display->style.yScale = entry.scale;
        display->horizontalAlignment = entry.alignment;
        Rect text = display->GetTextRect(entry.text.c_str());
        float left = text.x + entry.position.x * horizontalScale;
        // Only the middle 60 percent of the height counts: a text 50 high is hit from 10 to 40
        // below its top. This keeps the areas of closely spaced rows apart.
        float top = text.y + 0.2f * text.height + entry.position.y * verticalScale;
        float width = text.width;
        float height = 0.6f * text.height;
        // A later item wins over an earlier one.
        if (x >= left && y >= top && left + width > x && top + height > y)
            selection = item;
    }
    display->PopState();
    display->horizontalAlignment = 0;
}

// Without a camera the previous scale stays in force. Both axes scale on their own, so 1600 x 900
// gives 2 and 1.5 and the picture is stretched to fill the screen. The text display gets the same
// factors.
void GameWW2Menu::ApplyScreenScale()
{
    Camera* camera = RenderWare::Instance()->GetPrimaryCamera();
    if (!camera)
        return;
    screenWidth = camera->GetWidth();
    screenHeight = camera->GetHeight();
    horizontalScale = screenWidth * DESIGN_X;
    verticalScale = screenHeight * DESIGN_Y;
    TextDisplay* display = TextDisplay::Instance();
    display->xFactor = horizontalScale;
    display->yFactor = verticalScale;
    display->textBox = Rect(0.0f, 0.0f, screenWidth, screenHeight);
}

// Background pictures are copied straight into the frame before the camera's update begins; texts
// and fades are drawn inside it and so lie on top. The clear to black remains visible where a
// picture could not be loaded.
bool GameWW2Menu::Render()
{
    if (!initialised)
        return false;
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->BeginPaint();
    if (PrimaryCamera* primary = renderWare->GetPrimaryCamera())
        primary->Clear(COLOR_BLACK, 3);
    if (page == PAGE_LOGOS) {
        DrawFullScreen(logoIndex < LOGO_COUNT ? logos[logoIndex] : nullptr);
    } else {
        LoadBackground(backgroundIndex);
        DrawFullScreen(BackgroundPicture());
    }
    if (page == PAGE_VOLUME)
        DrawVolumeSliders();
    if (page == PAGE_LOAD || page == PAGE_SAVE)
        DrawSavegameThumbnail();
    Camera* camera = renderWare->GetCamera();
    if (camera && camera->BeginUpdate()) {
        DrawPage();
        camera->EndUpdate();
    }
    renderWare->Render();
    return true;
}

void GameWW2Menu::DrawPage()
{
    switch (page) {
    case PAGE_MAIN:
        DrawItems();
        if (logoTimer < 0.5f)
            DrawFade(1.0f - 2.0f * logoTimer);
        break;
    case PAGE_LOAD:
    case PAGE_SAVE:
        DrawItems();
        DrawSavegameMission();
        break;
    case PAGE_CREDITS:
    case PAGE_VICTORY:
        DrawScroller();
        break;
    // No text here: the level picture stands alone.
    case PAGE_LEVEL:
        break;
    case PAGE_KEY_CAPTURE:
        DrawItems();
        DrawCaptureTexts();
        break;
    case PAGE_VOLUME:
        DrawItems();
        DrawVolumeHeadings();
        break;
    case PAGE_LOGOS:
        DrawLogoOverlay();
        break;
    default:
        DrawItems();
        break;
    }
}

void GameWW2Menu::DrawItems()
{
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    display->style.xScale = display->style.yScale = 1.0f;
    display->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    display->SetFont("headline");
    // Swings between 0 and 0.8 about every 1.26 seconds. It is used for green and blue, so the
    // selected item goes from pure red to a pale red.
    float pulse = 0.4f * (std::sin(5.0f * pulseTime) + 1.0f);
    for (int item = 0; item < int(items.size()); item++) {
        const MenuItem& entry = items[item];
        display->style.xScale = display->style.yScale = entry.scale;
        display->horizontalAlignment = entry.alignment;
        // Tested before the selection, so a chosen item keeps its steady colour even while it is
        // selected.
        if (item == chosenIndex)
            display->style.colour = Color(1.0f, 0.5f, 0.5f, 1.0f);
        else if (item == selection)
            display->style.colour = Color(1.0f, pulse, pulse, 1.0f);
        else
            display->style.colour = COLOR_WHITE;
        display->Print(entry.text.c_str(), entry.position.x * horizontalScale, entry.position.y * verticalScale);
    }
    display->PopState();
    display->horizontalAlignment = 0;
}

std::vector<GameWW2Menu::ScrollerLine> GameWW2Menu::LayOutScroller()
{
    // The lines scroll inside the background's panel, on the victory page below the picture's title. A line too
    // wide for it breaks into rows, and the next line follows below its last row. A line shows only while the
    // window holds it whole, so that every line shown can be read.
    std::vector<ScrollerLine> lines;
    TextDisplay* display = TextDisplay::Instance();
    // Must come before any measuring: the font sets the line height, and the narrowed text box
    // decides where long lines break.
    Rect screen = BeginScrollerText();
    // Rows follow one another at the line spacing, whose text cells overlap a little.
    float cellOverlap = display->GetLineHeight() / verticalScale - SCROLL_LINE_SPACING;
    TextManager* texts = TextManager::Instance();
    float y = SCROLL_START - scrollOffset;
    for (int line = page == PAGE_CREDITS ? CREDITS_FIRST_LINE : 0; texts->HasText(SCROLLER_TEXT, line); line++) {
        String text = texts->GetText(SCROLLER_TEXT, line);
        Rect rows = display->GetTextRect(text.c_str());
        float height = rows.height > 0.0f ? (rows.y + rows.height) / verticalScale - cellOverlap : 0.0f;
        // A line of height 50 appears once its top has risen to 500. From the start at 600 this
        // takes about 3.3 seconds.
        lines.push_back({text, y, height, y >= ScrollTop() && y + height <= SCROLL_BOTTOM});
        // An empty text has height 0 but still takes a full spacing, so it works as a blank line.
        y += std::max(SCROLL_LINE_SPACING, height);
    }
    EndScrollerText(screen);
    return lines;
}

float GameWW2Menu::ScrollTop() const
{
    return page == PAGE_CREDITS ? CREDITS_SCROLL_TOP : VICTORY_SCROLL_TOP;
}

// Narrows the text box to the panel and returns the previous box. Each call needs an
// EndScrollerText with that box, or later texts would stay confined to the panel.
Rect GameWW2Menu::BeginScrollerText()
{
    TextDisplay* display = TextDisplay::Instance();
    Rect screen = display->textBox;
    display->PushState();
    display->textBox =
        Rect(SCROLL_LEFT * horizontalScale, 0.0f, (SCROLL_RIGHT - SCROLL_LEFT) * horizontalScale, screenHeight);
    display->style.xScale = display->style.yScale = 1.0f;
    display->style.colour = COLOR_WHITE;
    display->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    display->SetFont("headline");
    return screen;
}

void GameWW2Menu::EndScrollerText(const Rect& screen)
{
    TextDisplay* display = TextDisplay::Instance();
    display->PopState();
    display->horizontalAlignment = 0;
    display->textBox = screen;
}

void GameWW2Menu::DrawScroller()
{
    std::vector<ScrollerLine> lines = LayOutScroller();
    // LayOutScroller has already closed its own text state, so it is opened again for printing.
    Rect screen = BeginScrollerText();
    // The x position is 0 because the centring happens within the narrowed box.
    for (const ScrollerLine& line : lines)
        if (line.shown)
            TextDisplay::Instance()->Print(line.text.c_str(), 0.0f, line.y * verticalScale);
    EndScrollerText(screen);
}

// Every line has left the window at the top.
bool GameWW2Menu::ScrollerEnded()
{
    std::vector<ScrollerLine> lines = LayOutScroller();
    // Without any lines the bare start position scrolls up instead, so an empty credits page still
    // closes by itself after (600 - 80) / 30, about 17 seconds.
    float end = lines.empty() ? SCROLL_START - scrollOffset : lines.back().y + lines.back().height;
    return end < ScrollTop();
}

void GameWW2Menu::DrawLogoOverlay()
{
    float alpha = 0.0f;
    // Black fades out over the first half second and back in from 2.5 to 3.0. Beyond that the
    // formula exceeds 1, for example 1.4 at 3.2, which is why it is clamped.
    if (logoTimer < 0.5f)
        alpha = 1.0f - 2.0f * logoTimer;
    else if (logoTimer > 2.5f)
        alpha = 2.0f * (logoTimer - 2.5f);
    // Each logo fades in from black and out to black: a white screen between the first two flashed.
    DrawFade(std::clamp(alpha, 0.0f, 1.0f));
    if (!waitingForConfirmation)
        return;
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    display->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    display->SetFont("headline");
    display->style.xScale = display->style.yScale = 0.5f;
    display->style.colour = Color(1.0f, 1.0f, 1.0f, 0.5f * (std::sin(5.0f * pulseTime) + 1.0f));
    // Already in pixels, unlike the item positions: on a screen 600 high this is 530.
    display->Print(Text(WAIT_TEXT).c_str(), 0.0f, screenHeight * 0.8833333f);
    display->PopState();
    display->horizontalAlignment = 0;
}

void GameWW2Menu::DrawFade(float alpha)
{
    if (alpha > 0.0f)
        Primitives2D::DrawRect(Rect(0.0f, 0.0f, screenWidth, screenHeight), Color(0.0f, 0.0f, 0.0f, alpha));
}

void GameWW2Menu::DrawFullScreen(Texture* texture)
{
    DrawPicture(texture, Rect(0.0f, 0.0f, 800.0f, 600.0f));
}

// Takes a rectangle in design units and draws nothing when the texture, its raster or the camera
// is missing.
void GameWW2Menu::DrawPicture(Texture* texture, const Rect& design)
{
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    if (!texture || !texture->GetRaster() || !camera)
        return;
    // The sizes are rounded, so a product that falls just short of a whole number does not lose a
    // pixel at the right or bottom edge.
    gfx::PixelRect rect{int(design.x * horizontalScale), int(design.y * verticalScale),
                        int(design.width * horizontalScale + 0.5f), int(design.height * verticalScale + 0.5f)};
    // The context is popped only if the push succeeded, which keeps the two balanced.
    if (gfx::Raster::PushContext(camera->GetFrameRaster())) {
        gfx::Raster::RenderScaled(texture->GetRaster(), rect);
        gfx::Raster::PopContext();
    }
}
