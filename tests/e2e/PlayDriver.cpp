/*
 * Turns goals such as walking to a point or firing at a target into key, mouse and frame calls on
 * the harness. TurnToward is the core: it compares the control's heading and pitch with the
 * direction to a point, sends one mouse move through Look, and corrects the radians-per-pixel
 * gains by the turn that followed. AimAt, WalkTo and FireAt repeat it under a limit of passes. The
 * cursor position, the gains and the firing flag carry over between calls, so Begin comes first:
 * it places the cursor that later moves count from.
 */
#include "tests/e2e/PlayDriver.h"

#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/StandInMenu.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace
{

constexpr int FRAMES_PER_SECOND = 60;
// Limit of one frame's mouse step on either axis: at the starting gain of 0.006 across, 20 pixels
// turn the view by about 0.12 radians.
constexpr int MOST_PIXELS = 20;
constexpr float AIMED = 0.004f;
constexpr float ON_TARGET = 0.03f;     // close enough to fire
constexpr float WALK_STEERING = 0.15f; // turns while walking on
constexpr int BURST_FRAMES = 4;
constexpr int BURST_PAUSE = 2;
constexpr int AIM_FRAMES = 200;
constexpr int SWITCH_FRAMES = 30;

// At least one frame, so that a tiny time still advances the game: 0.5 seconds give 30 frames,
// 0.001 give 1 and not 0.
int FramesOf(float seconds)
{
    return std::max(1, int(std::lround(seconds * FRAMES_PER_SECOND)));
}

} // namespace

PlayDriver::PlayDriver(GameHarness& game, const char* pictureFolder) : game(game), pictureFolder(pictureFolder)
{
    game.RenderLevelsSmall(true);
}

GameWW2* PlayDriver::Play()
{
    return GameWW2::Current();
}

// The cast gives null for a control of another type. Callers ask again after a frame has run,
// since the control can change in it.
CharacterPlayerControl* PlayDriver::OnFoot()
{
    return dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
}

bool PlayDriver::Frames(int count)
{
    return game.Frames(count);
}

bool PlayDriver::Seconds(float seconds)
{
    return game.Frames(FramesOf(seconds));
}

void PlayDriver::Hold(const char* key, int frames)
{
    game.KeyDown(key);
    game.Frames(frames);
    game.KeyUp(key);
    game.Frames(1);
}

bool PlayDriver::HoldUntil(const char* key, const Condition& done, float maxSeconds)
{
    game.KeyDown(key);
    bool reached = RunUntil(done, maxSeconds);
    // Released on success and on timeout alike, so that no later step starts with the key down.
    game.KeyUp(key);
    game.Frames(1);
    return reached;
}

// The condition is asked before each frame, so one that already holds costs no frame.
bool PlayDriver::RunUntil(const Condition& done, float maxSeconds)
{
    for (int frame = FramesOf(maxSeconds); frame > 0; frame--) {
        if (done())
            return true;
        if (!game.Frames(1))
            return false;
    }
    // The last frame of the limit may have fulfilled it.
    return done();
}

void PlayDriver::Begin()
{
    RECT client;
    GetClientRect(game.Window(), client);
    width = client.right - client.left;
    height = client.bottom - client.top;
    cursorX = width / 2;
    cursorY = height / 2;
    // The view turns by the mouse's moves: the cursor is put in place before the player looks around.
    SyntheticMouseMove(game.Window(), cursorX, cursorY);
    game.Frames(2);
    game.Tap("Space");
    game.Frames(2);
}

void PlayDriver::Look(int dx, int dy)
{
    cursorX += dx;
    cursorY += dy;
    SyntheticMouseMove(game.Window(), cursorX, cursorY);
    game.Frames(1);
}

// With a gain of 0.006, an angle of 0.1 gives 17 pixels, 1.0 gives 167 cut to 20, and 0.003 gives
// none, being below AIMED.
int PlayDriver::Step(float angle, float gain)
{
    if (std::fabs(angle) < std::max(AIMED, gain * 0.5f))
        return 0;
    int pixels = std::clamp(int(std::lround(angle / gain)), -MOST_PIXELS, MOST_PIXELS);
    return pixels != 0 ? pixels : angle > 0.0f ? 1 : -1;
}

void PlayDriver::Learn(float& gain, float turned, int pixels)
{
    // Only moves that did not run into the pitch limit tell the speed.
    if (pixels == 0 || turned == 0.0f)
        return;
    // A turn of 0.05 radians after 10 pixels sets the gain to 0.005. A negative quotient is
    // dropped, because a negative gain would steer away from the point.
    float measured = turned / float(pixels);
    if (measured > 0.0f)
        gain = measured;
}

// True comes only from a call that moved nothing and ran no frame, so callers that need time to
// pass run one themselves. A call that moves the mouse runs one frame and returns false, even if
// that move reached the point: the next call finds out.
bool PlayDriver::TurnToward(const Vector3& point, float tolerance)
{
    CharacterPlayerControl* control = OnFoot();
    if (!control)
        return false;
    Vector3 d = point - *control->GetPosition();
    float heading = std::atan2(d.x, d.z);
    // Pitch is negative when looking up, hence the minus: a point above the eye gives a negative
    // angle.
    float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
    // The shorter way round.
    float turn = std::remainder(control->GetHeading() - heading, 2.0f * PI);
    // Target minus current, the reverse of the turn above: a positive mouse step raises the pitch
    // but lowers the heading.
    float lift = pitch - control->GetPitch();
    // Within half a pixel's turn the view is as close as the mouse can bring it.
    if (std::fabs(turn) < std::max(tolerance, gainX * 0.5f) && std::fabs(lift) < std::max(tolerance, gainY * 0.5f))
        return true;
    int dx = Step(turn, gainX);
    int dy = Step(lift, gainY);
    // Kept from before the move, because Learn divides the change by the pixels sent.
    float heading0 = control->GetHeading();
    float pitch0 = control->GetPitch();
    Look(dx, dy);
    // The view turns by the control's own speed per pixel (slower through a scope): learn it as it goes.
    if (OnFoot() == control) {
        // The remainder keeps a turn across the full circle small: from 0.01 to 6.27 counts as
        // about 0.02, not -6.26.
        Learn(gainX, std::remainder(heading0 - control->GetHeading(), 2.0f * PI), dx);
        Learn(gainY, control->GetPitch() - pitch0, dy);
    }
    return false;
}

bool PlayDriver::AimAt(const Vector3& point)
{
    for (int frame = 0; frame < AIM_FRAMES; frame++)
        if (TurnToward(point, AIMED))
            return true;
    return false;
}

bool PlayDriver::WalkTo(const Vector3& point, float within, float maxSeconds)
{
    // Without an on-foot control the distance is 0, so losing it during a frame of the walk counts
    // as having arrived.
    auto distance = [&point] {
        CharacterPlayerControl* control = OnFoot();
        if (!control)
            return 0.0f;
        Vector3 d = point - *control->GetPosition();
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    game.KeyDown("Up");
    bool reached = false;
    for (int frame = FramesOf(maxSeconds); frame > 0 && !reached; frame--) {
        CharacterPlayerControl* control = OnFoot();
        if (!control)
            break;
        // Level with the eye: walking does not look up or down.
        Vector3 ahead = point;
        ahead.y = control->GetPosition()->y;
        // Already on course means no frame has run in this pass; this one lets the held key walk
        // on.
        if (TurnToward(ahead, WALK_STEERING))
            game.Frames(1);
        reached = distance() <= within;
    }
    game.KeyUp("Up");
    game.Frames(1);
    return reached;
}

// Sends a button event only on a change, so a held button is not pressed again on each frame of a
// burst.
void PlayDriver::SetFiring(bool down)
{
    if (down == firing)
        return;
    firing = down;
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, down);
}

bool PlayDriver::FireAt(const Target& target, const Condition& done, float maxSeconds)
{
    int burst = 0;
    bool reached = false;
    for (int frame = FramesOf(maxSeconds); frame > 0 && !(reached = done()); frame--) {
        bool aimed = TurnToward(target(), ON_TARGET);
        // Short bursts: automatic weapons fire while held, single-shot ones on each press.
        burst = aimed ? (burst + 1) % (BURST_FRAMES + BURST_PAUSE) : 0;
        SetFiring(aimed && burst < BURST_FRAMES);
        if (aimed)
            game.Frames(1);
    }
    SetFiring(false);
    game.Frames(1);
    return reached;
}

// Returns -1 when the player is not on foot after the switch.
int PlayDriver::TakeWeapon(const char* key)
{
    game.Tap(key);
    game.Frames(SWITCH_FRAMES);
    CharacterPlayerControl* control = OnFoot();
    return control ? control->GetActiveWeapon() : -1;
}

bool PlayDriver::Won()
{
    const WW2Parameters* options = WW2Parameters::Instance();
    return options->missionWon && options->menuResult == 1;
}

bool PlayDriver::WaitForMenu(float maxSeconds)
{
    GameWW2* play = Play();
    // Only the pointer's value is compared, so the old state may be destroyed meanwhile.
    return RunUntil([play] { return Play() != play; }, maxSeconds);
}

bool PlayDriver::WritePicture(const std::string& name)
{
    game.RepaintAtFullSize();
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    if (!image)
        return false;
    std::string directory = std::string(BUILD_DIRECTORY) + "/" + pictureFolder;
    std::filesystem::create_directories(directory);
    std::string path = directory + "/" + name + ".png";
    return gfx::WritePng(*image, path.c_str());
}

LevelRun::LevelRun(int level, RenderSize size) : game("WW2", DemoCopy{level, size}) {}

bool LevelRun::Start()
{
    // These are static and keep what an earlier run left, so they are set before the game starts.
    StandInMenu::Use();
    StandInMenu::presetResult = 0;
    return game.Start() && PlayDriver::Play() != nullptr;
}
