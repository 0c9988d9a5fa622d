/*
 * Advances and draws a running level one frame at a time. Update passes through gates in a fixed
 * order (not initialised, start screen, pause key, return from the menu), and a frame that clears
 * them moves time, saves, physics, level logic and HUD on. Pausing pushes the menu state and hands
 * over a picture through WW2Parameters; the next Update that finds the game still paused reads the
 * menu's answer from there. Endings, status text and fades are plain timers and mode numbers that
 * Update counts and Render turns into overlays. Saves wait in a queue that is polled each played
 * frame, so that one is written at a time.
 */
#include "game/GameWW2.h"

#include "engine/BackgroundWrite.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/EditorHost.h"
#include "engine/FileUtil.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/KeyboardInput.h"
#include "engine/MainProgram.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/MouseInput.h"
#include "engine/Profiler.h"
#include "engine/Rect.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/CharacterPlayerControl.h"
#include "game/ExplosionManager.h"
#include "game/HudWW2.h"
#include "game/InputMapperGameWW2.h"
#include "game/LevelParts.h"
#include "game/Player.h"
#include "game/ProjectileManager.h"
#include "game/WW2Level.h"
#include "physics/HavokEngine.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderState.h"
#include "render/CameraControl.h"
#include "render/DebugDisplay.h"
#include "render/PrimaryCamera.h"
#include "render/Primitives2D.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "render/TextDisplay.h"
#include "sound/SoundEngine.h"

#include <cmath>

namespace
{

constexpr float END_FADE_START = 1.0f; // seconds before the end
constexpr float STATUS_FADE_TIME = 0.25f;
// The inverse of STATUS_FADE_TIME: 4 * 0.25 = 1, so the fade out begins at full opacity without a
// jump.
constexpr float STATUS_FADE_RATE = 4.0f;
constexpr float HIDDEN_COMPASS = -999.0f;
constexpr float MESSAGE_SECONDS = 3.0f;
// Must stay above zero, because UpdateEndTimer takes zero as no ending at all, and below
// END_FADE_START, so that the fade Resume has set is not restarted.
constexpr float LEAVE_DELAY = 0.1f;
constexpr int THUMBNAIL_WIDTH = 320;
constexpr int THUMBNAIL_HEIGHT = 240;
constexpr int KEY_RETURN = 13;
// The share of the screen's width on either side that the status line leaves to the HUD's panels at the bottom.
constexpr float STATUS_BAND_MARGIN = 0.1875f;

// Switched on by a cheat and not switched off again here; it outlives the game object, being a
// global.
bool captureSwitch = false;
int captureCounter = 1;

bool IsOn(const char* action)
{
    return InputController::Instance()->GetValue(action) != 0.0f;
}

// The primary camera's frame shrunk to a savegame thumbnail; null when there is no frame.
gfx::Image* CaptureThumbnail()
{
    gfx::Image* frame = CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera());
    if (!frame)
        return nullptr;
    gfx::Image* thumbnail = gfx::Image::Create(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, 32);
    if (thumbnail)
        thumbnail->Resample(*frame);
    // The full-size frame belongs to this function and goes even when no thumbnail could be made;
    // the thumbnail belongs to the caller.
    delete frame;
    return thumbnail;
}

float ScreenWidth()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    // Without a camera the size is zero, so that callers lay out empty rectangles instead of
    // reading through null.
    return camera ? camera->GetWidth() : 0.0f;
}

float ScreenHeight()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    return camera ? camera->GetHeight() : 0.0f;
}

// The heading of the view about the vertical, as the on-foot control counts its own: a rider or a driver
// reads the compass by where he looks.
float ViewHeading()
{
    // Turns the forward axis +z by the camera's orientation. The angle is 0 when looking along +z
    // and a quarter turn when looking along +x; the height of the view drops out.
    Vector3 view = *RenderWare::Instance()->GetCameraOrientation() * Vector3(0.0f, 0.0f, 1.0f);
    return std::atan2(view.x, view.z);
}

} // namespace

bool GameWW2::Update(float dt)
{
    if (!initialised)
        return false;
    if (startScreen) {
        if (IsOn("cancel cutscene")) {
            startScreen = false;
            inputMapper->SetStartScreen(false);
            // The key that closed the start screen may still be down and would otherwise act in
            // the first played frame.
            IgnoreHeldInput();
        }
        return true;
    }
    if (IsOn("esc")) {
        Pause();
        return true;
    }
    // The paused flag is still set although Update runs again: that is taken as the return from
    // the menu.
    if (paused) {
        Resume();
        return true;
    }
    // Start screen and pause frames have returned above, so the time written into a savegame's
    // header is played time.
    playTime += dt;
    ApplyCheats();
    // The frame drawn last, once for each press, whether or not this frame is drawn.
    if (captureSwitch && IsOn(FormatString("key event %d", KEY_RETURN).c_str()))
        CaptureScreen();
    PerformanceTimer timer("gameww2_update");
    SoundEngine::Instance()->Update(dt);
    ShowFinishedSave();
    // The change to the menu is already requested, so the rest of the frame is skipped.
    if (!UpdateEndTimer(dt))
        return true;
    if (IsOn("quicksave"))
        QuickSave();
    if (IsOn("quickload"))
        QuickLoad();
    // Sent again on each frame that gets here with no health left, so whoever receives it has to
    // cope with repeats.
    if (Player::Instance()->health <= 0.0f)
        MessageServer::Instance()->Send(MessageServer::BROADCAST,
                                        MessageServer::Instance()->GetMessageId("mission failed"), nullptr);
    {
        PerformanceTimer physicsTimer("havok_update");
        if (physicsEnabled)
            HavokEngine::Instance()->Step(dt);
    }
    {
        PerformanceTimer levelTimer("levellogic_update");
        level->Update(dt);
    }
    ProjectileManager::Instance()->Update(dt);
    ExplosionManager::Instance()->Update(dt);
    // A death in an update can drop a power-up into the list.
    for (size_t i = 0; i < sideList.size(); ++i)
        sideList[i]->Update(dt);
    UpdateStatusLine(dt);
    DebugStatus("next waypoint: %d\n", waypoint);
    UpdateCompass();
    // Copied after the updates, so that the HUD shows the damage of this frame and not of the one
    // before.
    hud->health = Player::Instance()->health;
    UpdateFade(dt);
    UpdateCutscene(dt);
    // Retire takes an element out of the lists but leaves the object alive until here, so an
    // update or a quickload can retire elements that code further up still points to. Frames that
    // return early leave them for a later one.
    DeleteRetiredElements();
    inputMapper->ForgetTypedWord();
    return true;
}

void GameWW2::ApplyCheats()
{
    // The timer test keeps a key held over several frames from ending the mission again while an
    // ending counts down.
    if (IsOn("cheat mission completed") && endTimer <= 0.0f)
        EndMission(true, 4.0f);
    if (IsOn("cheat life"))
        Player::Instance()->AddHealth(10000.0f);
    if (IsOn("cheat wobblefink"))
        captureSwitch = true;
}

// Returns false just on the frame that asks for the menu; zero or less in endTimer means that no
// ending runs.
bool GameWW2::UpdateEndTimer(float dt)
{
    if (endTimer <= 0.0f)
        return true;
    float before = endTimer;
    endTimer -= dt;
    // Compares the time before and after the step, so the fade starts once, on the crossing: from
    // 1.01 to 0.99 it fires, from 0.99 to 0.97 it does not. An ending that begins below one second
    // never crosses and keeps the fade it was given.
    if (before >= END_FADE_START && endTimer < END_FADE_START) {
        fadeMode = 2;
        fadeProgress = 0.0f;
    }
    if (endTimer > 0.0f)
        return true;
    WW2Parameters* options = WW2Parameters::Instance();
    options->inGame = false;
    // The menu goes on to the next mission after a win, also when a pause handed back its own result since.
    options->menuResult = endingWon ? 1 : 0;
    MainProgram::Instance()->ChangeState("GameWW2Menu");
    return false;
}

void GameWW2::QuickLoad()
{
    // Only a quicksave of this level loads, and never into the ending of a won mission, which goes on to the
    // next one.
    if (endingWon)
        DebugPrint("quickload refused: the mission is won\n");
    if (endingWon || !LoadGame("Savegames\\quicksave.txt")) {
        hud->AddMessage("load failed", MESSAGE_SECONDS);
        return;
    }
    hud->AddMessage("quick load", MESSAGE_SECONDS);
    // Done after a successful load alone: a failed one changes nothing, and the lost mission must
    // go on to its end.
    CancelLostEnding();
}

// Without this the countdown of the lost mission would run on in the loaded game and drop the
// player into the menu. Fade mode 0 draws no overlay, so the picture is back at once.
void GameWW2::CancelLostEnding()
{
    if (!endingLost)
        return;
    endingLost = false;
    endTimer = 0.0f;
    fadeMode = 0;
    fadeProgress = 1.0f;
    statusText.clear();
    statusTime = 0.0f;
    statusOpacity = 0.0f;
}

void GameWW2::QuickSave()
{
    gfx::Image* thumbnail = CaptureThumbnail();
    SaveWithThumbnail("Savegames\\quicksave", thumbnail, "quick save");
    // SaveWithThumbnail has encoded the picture into its own bytes by now, so the background write
    // does not need the image. With a null thumbnail just the text is saved.
    delete thumbnail;
}

// Called every played frame and right after a save is queued, so an idle writer starts at once.
// The outcome flag is shared with the write job and is read here only when nothing is being
// written any more.
void GameWW2::ShowFinishedSave()
{
    if (BackgroundWrite::Instance()->IsWriting())
        return;
    // Null when no queued save was running, as at the first call or when the writer was busy with
    // something else.
    if (runningSave.outcome)
        hud->AddMessage(*runningSave.outcome ? runningSave.message : "save failed", MESSAGE_SECONDS);
    runningSave = PairSave();
    if (waitingSaves.empty())
        return;
    runningSave = std::move(waitingSaves.front());
    waitingSaves.pop_front();
    BackgroundWrite::Instance()->Start(runningSave.names, runningSave.write);
}

void GameWW2::IgnoreHeldInput()
{
    KeyboardInput::Instance()->IgnoreHeldKeys();
    MouseInput::Instance()->IgnoreHeldButtons();
}

void GameWW2::Pause()
{
    paused = true;
    ForgetPausePicture();
    WW2Parameters* options = WW2Parameters::Instance();
    // Taken before the menu state is pushed, so that the picture shows the game; Resume uses it if
    // the player saves.
    options->pausePicture = CaptureThumbnail();
    LevelParts::DeactivateView(this, level->GetPlayerControl(), activeCamera);
    options->inGame = true;
    // Cleared so that a menu left without an answer reads as a plain return to the game.
    options->menuResult = 0;
    MainProgram::Instance()->PushState("GameWW2Menu");
}

void GameWW2::Resume()
{
    LevelParts::ActivateView(this, level->GetPlayerControl(), activeCamera);
    WW2Parameters* options = WW2Parameters::Instance();
    int result = options->menuResult;
    // Results 1 and 3 leave the level, 2 saves into the chosen slot, others just go on playing.
    // Clearing both ending flags makes UpdateEndTimer report 0 to the menu, even if a won ending
    // was counting down. Progress 1 in mode 2 is full black from the first frame.
    if (result == 1 || result == 3) {
        endingLost = false;
        endingWon = false;
        endTimer = LEAVE_DELAY;
        fadeProgress = 1.0f;
        fadeMode = 2;
        if (EditorHost* editor = GetEditorHost())
            editor->ReleaseHold();
    } else if (result == 2) {
        SaveWithThumbnail("Savegames\\" + options->savegameSlotName, options->pausePicture, "game saved");
    }
    options->menuResult = 0;
    paused = false;
    // Has to follow the save above, which still reads the picture.
    ForgetPausePicture();
    IgnoreHeldInput();
}

void GameWW2::SetStatusText(const char* text, float seconds)
{
    statusText = text;
    statusTime = seconds;
    statusOpacity = 0.0f;
}

void GameWW2::UpdateStatusLine(float dt)
{
    if (statusTime < 0.0f) {
        statusText.clear();
        return;
    }
    // A text of 3 seconds is opaque after a quarter second, holds, and fades over its last
    // quarter: with 0.1 seconds left the opacity is 0.4. The fade in runs only while more than a
    // second remains.
    statusTime -= dt;
    if (statusTime > 1.0f && statusOpacity < 1.0f)
        statusOpacity = std::fmin(statusOpacity + STATUS_FADE_RATE * dt, 1.0f);
    if (statusTime < STATUS_FADE_TIME)
        statusOpacity = std::fmax(STATUS_FADE_RATE * statusTime, 0.0f);
}

void GameWW2::UpdateCompass()
{
    Vector3 target;
    bool found = false;
    String name = FormatString("Game Elements|waypoint_%d", waypoint);
    Cast* cast = Cast::Instance();
    // The whole cast is searched without stopping, so of several elements with this name the last
    // one counts.
    for (int i = 0; i < cast->GetMemberCount(); i++) {
        CastMember* member = cast->GetMember(i);
        if (member->GetName() != name)
            continue;
        if (GameElement* element = dynamic_cast<GameElement*>(member->GetObject())) {
            target = *element->GetPosition();
            found = true;
        }
    }
    const Vector3* player = Player::Instance()->GetPosition();
    // The bearing from the player to the target, counted like the heading, plus a quarter turn: a
    // target straight along +z gives HALF_PI. The difference to the heading is not wrapped to one
    // turn.
    float angle = std::atan2(target.x - player->x, target.z - player->z) + HALF_PI;
    // On foot a missing waypoint leaves the compass on the origin; a rider's compass shows only a waypoint
    // of the level.
    float heading = ViewHeading();
    bool shown = waypoint >= 0 && found;
    if (auto* onFoot = dynamic_cast<CharacterPlayerControl*>(level->GetPlayerControl())) {
        heading = onFoot->GetHeading();
        shown = waypoint >= 0;
    }
    hud->compassAngle = shown ? angle - heading : HIDDEN_COMPASS;
    hud->heading = heading;
}

// Mode 1 clears from black in one second and then switches itself off. Mode 2 darkens in one
// second and stays on, so that the screen remains black until something else sets the mode.
void GameWW2::UpdateFade(float dt)
{
    if (fadeMode == 1) {
        fadeProgress += dt;
        if (fadeProgress > 1.0f) {
            fadeMode = 0;
            fadeProgress = 1.0f;
        }
    } else if (fadeMode == 2) {
        fadeProgress = std::fmin(fadeProgress + dt, 1.0f);
    }
}

bool GameWW2::Render()
{
    if (!initialised)
        return false;
    if (paused)
        return true;
    TextDisplay* text = TextDisplay::Instance();
    text->textBox = Rect(0.0f, 0.0f, ScreenWidth(), ScreenHeight());
    if (startScreen)
        return RenderStartScreen();

    PerformanceTimer timer("gameww2_render");
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->BeginPaint();
    renderWare->GetPrimaryCamera()->Clear(clearColor, 3);
    Camera* camera = renderWare->GetCamera();
    if (!camera || !camera->BeginUpdate())
        return false;
    text->xFactor = 1.0f;
    text->yFactor = 1.0f;
    level->Render();
    gfx::SetRenderState(gfx::RenderState::FogEnable, false);
    RenderStatusLine();
    DebugDisplay::Instance()->Render();
    // Drawn after the status line and the debug text, so that the black covers them too.
    RenderFade();
    renderWare->GetPrimaryCamera()->EndUpdate();
    renderWare->Render();
    return true;
}

bool GameWW2::RenderStartScreen()
{
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->BeginPaint();
    DrawLoadingBar(false);
    PrimaryCamera* camera = renderWare->GetPrimaryCamera();
    if (!camera->BeginUpdate())
        return false;
    float w = camera->GetWidth();
    float h = camera->GetHeight();
    // The factors are 1/800 and 1/600: positions are given for an 800 by 600 screen. At 1600 by
    // 1200 both are 2, and the box below starts at x 443, y 1095 and is 712 by 80.
    float sx = w * 0.00125f;
    float sy = h * 0.0016666667f;
    TextDisplay* text = TextDisplay::Instance();
    text->PushState();
    text->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    text->xFactor = sx;
    text->yFactor = sy;
    Primitives2D::DrawRect(Rect(222.0f * sx - 1.0f, h - 52.0f * sy - 1.0f, 355.0f * sx + 2.0f, 39.0f * sy + 2.0f),
                           Color(0.0f, 0.0f, 0.0f, 0.75f));
    text->SetFont("headline");
    text->style.colour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    text->style.xScale = 0.5f;
    text->style.yScale = 0.5f;
    text->Print(TextManager::Instance()->GetText(1553, 0).c_str(), 0.0f, 0.915f * h);
    text->horizontalAlignment = 0;
    text->xFactor = 1.0f;
    text->yFactor = 1.0f;
    text->PopState();
    camera->EndUpdate();
    renderWare->Render();
    return true;
}

void GameWW2::RenderStatusLine()
{
    if (statusText.empty())
        return;
    TextDisplay* text = TextDisplay::Instance();
    Rect screen = BeginStatusText();
    float y = 0.0f;
    Rect backdrop = LayOutStatusLine(y);
    Primitives2D::DrawRect(backdrop, Color(0.0f, 0.0f, 0.0f, statusOpacity * 0.5f));
    text->style.colour = Color(1.0f, 1.0f, 1.0f, statusOpacity);
    text->Print(statusText.c_str(), 0.0f, y);
    EndStatusText(screen);
}

// Takes the same steps as RenderStatusLine without drawing, since the text can be measured
// correctly only with its scale and box set.
Rect GameWW2::GetStatusLineRect()
{
    Rect screen = BeginStatusText();
    float y = 0.0f;
    Rect backdrop = LayOutStatusLine(y);
    EndStatusText(screen);
    return backdrop;
}

// Returns the text box it found; each call needs an EndStatusText with that box, or later text
// keeps this scale and band.
Rect GameWW2::BeginStatusText()
{
    float w = ScreenWidth();
    float h = ScreenHeight();
    TextDisplay* text = TextDisplay::Instance();
    Rect screen = text->textBox;
    text->PushState();
    text->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    text->xFactor = w * 0.00125f;
    text->yFactor = h * 0.0016666667f;
    text->style.xScale = 0.8f;
    text->style.yScale = 0.8f;
    // At the bottom, in a cutscene, the line keeps between the HUD's panels in the corners: a long one breaks
    // into rows there.
    if (cutsceneRunning)
        text->textBox = Rect(STATUS_BAND_MARGIN * w, 0.0f, (1.0f - 2.0f * STATUS_BAND_MARGIN) * w, h);
    return screen;
}

// Call between BeginStatusText and EndStatusText. Puts the text's top into y and returns the
// backdrop around it, which at 800 by 600 reaches 10 pixels past the text on each side.
Rect GameWW2::LayOutStatusLine(float& y)
{
    float w = ScreenWidth();
    float h = ScreenHeight();
    TextDisplay* text = TextDisplay::Instance();
    Rect bounds = text->GetTextRect(statusText.c_str());
    y = 0.25f * h;
    // The rows after the first grow upwards from the bottom line.
    if (cutsceneRunning)
        y = 0.9166667f * h - std::fmax(bounds.height - text->GetLineHeight(), 0.0f);
    return Rect(bounds.x - 0.0125f * w, bounds.y + y - h / 60.0f, bounds.width + 0.025f * w, bounds.height + h / 30.0f);
}

void GameWW2::EndStatusText(const Rect& screen)
{
    TextDisplay* text = TextDisplay::Instance();
    text->textBox = screen;
    text->horizontalAlignment = 0;
    text->xFactor = 1.0f;
    text->yFactor = 1.0f;
    text->PopState();
}

void GameWW2::RenderFade()
{
    // Mode 1 counts up while the black goes away, so its alpha runs the other way: at progress
    // 0.25 it is 0.75, in mode 2 it is 0.25.
    float alpha = fadeMode == 1 ? 1.0f - fadeProgress : fadeMode == 2 ? fadeProgress : 0.0f;
    if (fadeMode != 0)
        Primitives2D::DrawRect(Rect(0.0f, 0.0f, ScreenWidth(), ScreenHeight()), Color(0.0f, 0.0f, 0.0f, alpha));
}

void GameWW2::CaptureScreen()
{
    gfx::Image* image = CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera());
    String name = ScreenCaptureName(captureCounter);
    // The number moves on only after a successful write, so a failed capture leaves no gap in the
    // names.
    if (WriteTga(image, name.c_str()))
        captureCounter++;
    delete image;
}
