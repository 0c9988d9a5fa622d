#include "game/GameWW2.h"

#include "elements/PowerUp.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/EditorHost.h"
#include "engine/Factories.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/KeyboardInput.h"
#include "engine/MainProgram.h"
#include "engine/MessageServer.h"
#include "engine/Profiler.h"
#include "engine/SettingsManager.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/ExplosionManager.h"
#include "game/GameEffects.h"
#include "game/GameSettings.h"
#include "game/HudWW2.h"
#include "game/InputMapperGameWW2.h"
#include "game/Player.h"
#include "game/ProjectileManager.h"
#include "game/WW2Level.h"
#include "physics/HavokEngine.h"
#include "physics/RagdollDefinition.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Raster.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/phys/Body.h"
#include "platform/phys/World.h"
#include "render/CameraControl.h"
#include "render/DebugDisplay.h"
#include "render/PrimaryCamera.h"
#include "render/RenderEngine.h"
#include "render/RenderWare.h"
#include "render/RenderWareSettings.h"
#include "render/ShaderPipelines.h"
#include "render/TextDisplay.h"
#include "render/Texture.h"
#include "render/TextureManager.h"
#include "sound/SampleManager.h"
#include "sound/SoundEngine.h"
#include "sound/Voice.h"

namespace
{

FactoryRegistrar<GameStateFactory, GameWW2> registrar("GameWW2");

constexpr float PHYSICS_STEP = 1.0f / 60.0f;
constexpr int WARM_UP_PASSES = 3;
constexpr int LEVEL_COUNT = 10;
constexpr int FALLBACK_LEVEL = 5;
// As long as a level's "message" without a time of its own, such as the goal it opens with.
constexpr float LOAD_FAILED_SECONDS = 5.0f;
// Damage taken by the player is divided by this, per level 1 to 10.
constexpr float DAMAGE_DIVISORS[LEVEL_COUNT] = {1, 1, 1, 4, 1, 10, 1, 1, 1, 1};
// The bar images are laid out for an 800 x 600 screen, the fill for a 355 x 39 texel bar.
constexpr float BAR_X = 222.0f;
constexpr float BAR_BOTTOM = 52.0f;
constexpr float BAR_WIDTH = 355.0f;
constexpr float BAR_HEIGHT = 39.0f;
// The loading bar shows no more frames than this a second: a step that comes sooner after the last shown one
// waits for the next step's frame. Every frame shown waits for the device to finish drawing it, on a software
// device 1 to 10 ms (its drawing threads wake for each), which a load of a twentieth of a second should not pay
// several times for a bar nobody watches closely.
constexpr double LOADING_FRAMES_PER_SECOND = 15.0;

float DamageDivisor(int level)
{
    return level >= 1 && level <= LEVEL_COUNT ? DAMAGE_DIVISORS[level - 1] : 1.0f;
}

// A level number the game has no level for plays the level whose logic it would get, with that level's own
// data rather than the empty folder of its number.
int PlayableLevel(int number)
{
    if (number >= 1 && number <= LEVEL_COUNT)
        return number;
    DebugWarning("GameWW2: there is no level %d: level %d is played\n", number, FALLBACK_LEVEL);
    return FALLBACK_LEVEL;
}

int HudType(int level)
{
    return level == 4 ? 2 : level == 6 ? 3 : 1;
}

double Seconds(int64_t from)
{
    int64_t now = 0;
    int64_t frequency = 1;
    QueryPerformanceCounter(now);
    QueryPerformanceFrequency(frequency);
    return double(now - from) / double(frequency > 0 ? frequency : 1);
}

} // namespace

GameWW2::GameWW2() = default;

GameWW2::~GameWW2() = default;

GameWW2* GameWW2::Current()
{
    return dynamic_cast<GameWW2*>(MainProgram::Instance()->GetCurrentState());
}

bool GameWW2::Init()
{
    playTime = 0.0f;
    int64_t start = 0;
    QueryPerformanceCounter(start);
    // The phases are profiler sections, so that a load's time can be told apart.
    PerformanceTimer phase("init_options");
    RenderObjectFactory::Instance()->Print("Registered Render Objects");
    CameraControlFactory::Instance()->Print("Registered Camera Controls");
    ActionFactory::Instance()->Print("Registered Actions");
    GameElementFactory::Instance()->Print("Registered Game Elements");

    WW2Parameters* options = WW2Parameters::Instance();
    levelNumber =
        PlayableLevel(options->level >= 1 ? options->level : SettingsManager::Instance()->GetInt("level", nullptr));
    // The menu goes on from the level that was played.
    options->level = levelNumber;
    texturePath = options->GetQuality() != 0 ? "texturesHigh\\" : "texturesLow\\";
    qualityName = options->GetQuality() != 0 ? "High" : "Low";
    options->missionWon = false;
    Player* player = Player::Instance();
    player->damageDivisor = DamageDivisor(levelNumber);

    TextureManager* textures = TextureManager::Instance();
    loadingFrame = textures->CreateTexture((projectPath + "menu\\preloadA.bmp").c_str(), nullptr);
    loadingFill = textures->CreateTexture((projectPath + "menu\\preloadB.bmp").c_str(), nullptr);
    SetLoadingPercent(0.0f);

    statusText.clear();
    statusTime = 0.0f;
    statusOpacity = 0.0f;
    endTimer = 0.0f;
    player->Reset();
    cutsceneRunning = false;
    cutsceneTime = 0.0f;
    cutsceneNumber = 0;
    fadeMode = 1;
    fadeProgress = 0.0f;
    waypoint = 1;
    guardsState = 0;
    bossCar = false;
    clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    levelPath = projectPath + FormatString("level%02d\\", levelNumber);

    phase.Next("init_managers");
    textures->Init();
    SetLoadingPercent(5.0f);
    SetLoadingPercent(15.0f);
    CreateShaderPipelines();
    TextManager::Instance()->Load((projectPath + "text_english.csv").c_str());
    TextDisplay::Instance()->Init();
    HavokEngine::Instance()->Init();
    ExplosionManager::Instance()->Init();
    ProjectileManager::Instance()->Init();
    SetLoadingPercent(20.0f);

    phase.Next("init_fonts_hud");
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
    renderEngine = new RenderEngine;
    inputMapper = new InputMapperGameWW2;
    inputMapper->SetStartScreen(startScreen);
    // A word typed before the level (the one that won the last) does not act in it.
    KeyboardInput::Instance()->ForgetTyped();
    InputController::Instance()->RegisterInputMapper(inputMapper);

    CreateGameFonts(fonts);
    AddGameFonts(fonts);
    hud = new HudWW2(HudType(levelNumber));
    RegisterCastObjects();
    SetLoadingPercent(30.0f);
    phase.Next("init_effects");
    RegisterGameEffects();
    PowerUp::LoadTexture();

    phase.Next("init_level");
    level = CreateWW2Level(levelNumber);
    bool loaded = level->Load(this);
    SetLoadingPercent(40.0f);
    if (LoadStopsForClose())
        return false;
    phase.Next("init_ragdolls");
    RenderWare::Instance()->SetCamera(RenderWare::Instance()->GetPrimaryCamera());
    LoadRagdollDefinition();
    SetLoadingPercent(50.0f);
    if (LoadStopsForClose())
        return false;
    activeCamera = 0;
    Cast::Instance()->Print();
    phase.Next("init_physics");
    HavokEngine::Instance()->Step(PHYSICS_STEP);
    SetLoadingPercent(60.0f);
    if (LoadStopsForClose())
        return false;
    phase.Next("init_settings");
    LoadSettings("settings.txt");
    SetLoadingPercent(90.0f);
    if (LoadStopsForClose())
        return false;
    phase.Next("init_voices_warm_up");
    CreateVoices();
    WarmUpPhysics();
    initialised = true;
    if (EditorHost* editor = GetEditorHost())
        editor->OpenObjectsBrowser();

    phase.Next("init_savegame");
    if (options->savegameToLoad.empty()) {
        // The autosave of a level that did not load would replace a good one with a useless one.
        if (loaded)
            SaveGameInBackground("Savegames\\autosave.txt");
        else
            DebugWarning("GameWW2: level %d did not load: the autosave stays as it was\n", levelNumber);
    } else {
        // The level starts afresh from a savegame it refuses: the player is told once play begins.
        if (!LoadGame(options->savegameToLoad.c_str()))
            hud->AddMessage("load failed", LOAD_FAILED_SECONDS);
        options->savegameToLoad.clear();
    }
    DebugPrint("PERFORMANCE TIMER: %s: %f sec\n", "komplette init zeit", Seconds(start));
    SetLoadingPercent(100.0f);
    if (voices[0])
        voices[0]->PlayLooped();
    IgnoreHeldInput();
    phase.Stop();
    return true;
}

void GameWW2::RegisterCastObjects()
{
    Cast* cast = Cast::Instance();
    cast->Add(DebugDisplay::Instance(), "Debug Display", false);
    cast->Add(&renderWareSettings, "RenderWare", false);
    cast->Add(GameSettings::Instance(), "Game Settings", false);
    cast->Add(SampleManager::Instance(), "Sample Manager", false);
    cast->Add(SoundEngine::Instance(), "Sound Engine", false);
}

void GameWW2::CreateVoices()
{
    SoundEngine* sound = SoundEngine::Instance();
    if (!sound->IsEnabled())
        return;
    auto addVoice = [sound](const char* name) {
        Voice* voice = new Voice;
        voice->SetName(name);
        voice->SetEffect(sound->FindFx(name));
        sound->AddVoice(voice);
        return voice;
    };
    voices[0] = addVoice("music");
    if (levelNumber != 1) {
        Voice* ambient = addVoice("ambient");
        ambient->SetVolume(1.0f);
        ambient->PlayLooped();
    }
    if (levelNumber == 3) {
        voices[1] = addVoice("z_cutscene_1");
        voices[2] = addVoice("z_cutscene_2");
        voices[3] = addVoice("z_cutscene_3");
    } else if (levelNumber == 8) {
        voices[1] = addVoice("z_cutscene_4");
    }
}

void GameWW2::WarmUpPhysics()
{
    HavokEngine* physics = HavokEngine::Instance();
    physics->Step(PHYSICS_STEP);
    for (int pass = 0; pass < WARM_UP_PASSES; pass++) {
        physics->Step(PHYSICS_STEP);
        if (phys::World* world = physics->GetWorld())
            for (phys::Body* body : world->GetBodies())
                body->Activate();
    }
}

// A close asked for while the level loads (SIGTERM, the window's close) stops the load between its steps; what
// was built is released by Exit, which the shutdown runs.
bool GameWW2::LoadStopsForClose() const
{
    if (!IsMessageWaiting(WM_CLOSE))
        return false;
    DebugWarning("GameWW2: the game is closing, the load of level %d stops at %.0f %%\n", levelNumber, loadingPercent);
    return true;
}

// The first step is always shown. The full bar is a step like the others: the start screen's first frame,
// which follows the load at once, shows it.
void GameWW2::SetLoadingPercent(float percent)
{
    loadingPercent = percent;
    if (percent > 0.0f && Seconds(loadingFrameCount) < 1.0 / LOADING_FRAMES_PER_SECOND)
        return;
    PerformanceTimer timer("init_loading_bar");
    QueryPerformanceCounter(loadingFrameCount);
    DrawLoadingBar(true);
    timer.Stop();
}

void GameWW2::DrawLoadingBar(bool present)
{
    RenderWare* renderWare = RenderWare::Instance();
    PrimaryCamera* camera = renderWare->GetPrimaryCamera();
    gfx::Raster* target = camera ? camera->GetFrameRaster() : nullptr;
    if (!target)
        return;
    if (present)
        renderWare->BeginPaint();
    float sx = target->GetWidth() * 0.00125f;
    float sy = target->GetHeight() * 0.0016666667f;
    gfx::PixelRect frame{int(BAR_X * sx), int(target->GetHeight() - BAR_BOTTOM * sy), int(BAR_WIDTH * sx),
                         int(BAR_HEIGHT * sy)};
    gfx::Raster::PushContext(target);
    if (loadingFrame && loadingFrame->GetRaster())
        gfx::Raster::RenderScaled(loadingFrame->GetRaster(), frame);
    int fillTexels = int(loadingPercent * 0.01f * BAR_WIDTH);
    if (fillTexels > 0 && loadingFill && loadingFill->GetRaster()) {
        gfx::Raster* fill = gfx::Raster::CreateSub(loadingFill->GetRaster(), {0, 0, fillTexels, int(BAR_HEIGHT)});
        gfx::PixelRect filled = frame;
        filled.width = int(loadingPercent * 0.01f * sx * BAR_WIDTH);
        if (fill)
            gfx::Raster::RenderScaled(fill, filled);
        delete fill;
    }
    gfx::Raster::PopContext();
    if (present)
        renderWare->Render();
}

bool GameWW2::Exit()
{
    initialised = false;
    FinishSaves();
    // The browser's dialogs go before the objects they edit.
    if (EditorHost* editor = GetEditorHost())
        editor->CloseObjectsBrowser();
    if (level) {
        level->Unload();
        delete level;
        level = nullptr;
    }
    UnloadRagdollDefinition();
    delete hud;
    hud = nullptr;
    DeleteGameFonts(fonts);
    DeleteOwnedObjects();
    InputController::Instance()->UnregisterInputMapper(inputMapper);
    delete inputMapper;
    inputMapper = nullptr;
    delete renderEngine;
    renderEngine = nullptr;
    for (CameraControl* control : cameraControls)
        delete control;
    cameraControls.clear();
    MessageServer::Instance()->UnregisterListener(this);
    ProjectileManager::Instance()->Exit();
    ExplosionManager::Instance()->Exit();

    PowerUp::UnloadTexture();
    TextureManager::Instance()->Exit();
    loadingFrame = nullptr;
    loadingFill = nullptr;
    Cast::Instance()->Clear();
    DestroyShaderPipelines();
    SoundEngine::Instance()->Clear();
    // The sound engine deleted the voices with its own.
    for (Voice*& voice : voices)
        voice = nullptr;
    ForgetPausePicture();
    SampleManager::Instance()->RemoveAllSamples();
    HavokEngine::Instance()->Exit();
    TextManager::Instance()->Clear();
    TextDisplay::Instance()->Exit();
    return true;
}

void GameWW2::DeleteOwnedObjects()
{
    DeleteRetiredElements();
    for (GameElement* element : elements)
        delete element;
    elements.clear();
    sideList.clear();
    for (Object* object : levelObjects)
        delete object;
    levelObjects.clear();
}

void GameWW2::ForgetPausePicture()
{
    WW2Parameters* options = WW2Parameters::Instance();
    delete options->pausePicture;
    options->pausePicture = nullptr;
}
