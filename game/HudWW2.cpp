/*
 * Draws the player's display: health, ammunition, compass, messages, weapon list, crosshair or
 * scope, and the flashes and marks of hits. Callers set the values and add messages and hits,
 * Update counts the timed parts down, and Render draws them in a fixed order, later parts over
 * earlier ones. Many pictures are cut from one atlas image through AtlasUV. Positions are often
 * shares of the screen or belong to an 800 by 600 design that is scaled to it. DrawCompass must
 * run before DrawHitMarkers, which needs the centre it stores.
 */
#include "game/HudWW2.h"

#include "engine/ClampedIndex.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/Vector2.h"
#include "game/CharacterPlayerControl.h"
#include "game/Player.h"
#include "platform/gfx/RenderState.h"
#include "render/Camera.h"
#include "render/Primitives2D.h"
#include "render/RenderStateSaver.h"
#include "render/RenderWare.h"
#include "render/TextDisplay.h"
#include "render/Texture.h"
#include "render/TextureManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr float HIT_MARKER_TIME = 0.3f;
constexpr int HIT_FLASH_FRAMES = 2;
// An intensity of 1 is gone in half a second.
constexpr float EXPLOSION_FLASH_FALL = 2.0f; // per second

constexpr float HIT_MARKER_FADE = 3.3333333f; // intensity 1 when new, 0 after the marker's time
constexpr float ATLAS_SIZE = 512.0f;
constexpr float DESIGN_WIDTH = 800.0f;
constexpr float DESIGN_HEIGHT = 600.0f;
constexpr float HIDDEN_ANGLE = -500.0f;
constexpr float MESSAGE_FADE = 3.0f; // a message fades out in its last third of a second
constexpr float MESSAGE_LINE = 25.0f;
constexpr float WAYPOINT_RADIUS = 55.0f;
constexpr float WAYPOINT_SIZE = 15.0f;
constexpr float WAYPOINT_TURN = 26.0f * DEG_TO_RAD;
constexpr int WEAPON_GROUP_COUNT = 5;
constexpr int WEAPONS_PER_GROUP = 3;

const Color HALF_WHITE(1.0f, 1.0f, 1.0f, 0.5f);
const Color HALF_BLACK(0.0f, 0.0f, 0.0f, 0.5f);

// Texel rectangles of the HUD image.
constexpr Rect CROSSHAIR(0, 0, 32, 32);
constexpr Rect AMMO_PANEL(48, 5, 70, 52);
constexpr Rect HEADING_STRIP(127, 2, 20, 98);
constexpr Rect COMPASS_ROSE(166, 2, 98, 98);
constexpr Rect WAYPOINT_MARK(400, 317, 40, 43);
constexpr Rect HIT_MARK(371, 383, 104, 38);
constexpr Rect HEALTH_PANELS[3] = {{418, 11, 71, 70}, {392, 13, 118, 59}, {267, 17, 118, 57}};
constexpr Rect HEALTH_BARS[3] = {{290, 11, 71, 70}, {266, 13, 118, 59}, {391, 17, 118, 57}};

// Weapons by group, -1 past a group's end; and each weapon's icon cell (column, row).
constexpr int WEAPON_GROUPS[WEAPON_GROUP_COUNT][WEAPONS_PER_GROUP] = {
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, -1}, {11, 12, 13}};
constexpr int ICON_CELLS[CharacterPlayerControl::WEAPON_COUNT][2] = {
    {1, 0}, {2, 0}, {0, 0}, {0, 3}, {0, 1}, {0, 4}, {0, 5}, {0, 2}, {2, 1}, {1, 1}, {1, 3}, {2, 2}, {1, 2}, {1, 4}};
constexpr float ICON_WIDTH = 170.0f;
constexpr float ICON_HEIGHT = 64.0f;
constexpr float ICON_TOP = 112.0f;

// One index for the whole program, not one per HUD.
int hitMarkerIndex = 0;

struct Screen {
    float w;
    float h;
};

Screen CurrentScreen()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    return camera ? Screen{camera->GetWidth(), camera->GetHeight()} : Screen{0.0f, 0.0f};
}

// Texel rectangles of the HUD image as texture coordinates.
Rect AtlasUV(const Rect& texels)
{
    // The crosshair's 32 texels become 32 / 512 = 0.0625. The fixed divisor ties the rectangles to
    // an atlas laid out at 512 by 512.
    return Rect(texels.x / ATLAS_SIZE, texels.y / ATLAS_SIZE, texels.width / ATLAS_SIZE, texels.height / ATLAS_SIZE);
}

gfx::Raster* RasterOf(Texture* texture)
{
    return texture ? texture->GetRaster() : nullptr;
}

// The group that holds the weapon, or -1.
int WeaponGroup(int weapon)
{
    // Not meant for -1: the filler in the fourth group would match and give 3.
    for (int group = 0; group < WEAPON_GROUP_COUNT; group++)
        for (int index : WEAPON_GROUPS[group])
            if (index == weapon)
                return group;
    return -1;
}

// The headline style of the health and ammunition numbers.
void PushNumberStyle(const Screen& screen)
{
    // Leaves a text state pushed, which the caller pops after printing. Both scales are 0.4 at 800
    // by 600.
    TextDisplay* text = TextDisplay::Instance();
    text->PushState();
    text->SetFont("headline");
    text->style.xScale = screen.w * 0.0005f;
    text->style.yScale = screen.h * 0.00066666667f;
}

String HudFile(const char* name)
{
    return projectPath + "misc\\" + qualityName + "\\" + name;
}

} // namespace

HudWW2::HudWW2(int type) : type(type)
{
    String image = HudFile(FormatString("hud\\hud%d.bmp", type).c_str());
    String mask = HudFile(FormatString("hud\\hud%d_alpha.bmp", type).c_str());
    TextureManager* textures = TextureManager::Instance();
    hudTexture = textures->CreateTexture(image.c_str(), mask.c_str());
    sniperTexture = textures->CreateTexture(HudFile("hud\\sniper.bmp").c_str(), nullptr);
    overlayTexture = textures->CreateTexture(HudFile("explosions\\explo_overlay.bmp").c_str(), nullptr);
}

int HudWW2::GetHitMarkerIndex()
{
    return hitMarkerIndex;
}

void HudWW2::AddMessage(const char* text, float seconds)
{
    messages.push_back(Message{text, seconds});
}

void HudWW2::AddHitMarker(const Vector3& hitFrom)
{
    // Steps on before writing, so the index names the newest marker and a full ring loses its
    // oldest.
    hitMarkerIndex = (hitMarkerIndex + 1) % HIT_MARKER_COUNT;
    hitMarkers[hitMarkerIndex] = HitMarker{hitFrom, HIT_MARKER_TIME};
    flashFrames = HIT_FLASH_FRAMES;
}

void HudWW2::SetCrosshairPosition(float x, float y)
{
    crosshairX = x;
    crosshairY = y;
}

// A hit lands in the projectile manager's update, after this one: its flash is drawn at full strength in the frame
// of the hit and fades through the frames this update counts, whether or not they are drawn.
void HudWW2::Update(float dt)
{
    if (flashFrames > 0)
        flashFrames--;
    if (explosionFlashIntensity > 0.0f)
        explosionFlashIntensity -= EXPLOSION_FLASH_FALL * dt;
    for (Message& message : messages)
        message.seconds -= dt;
    // The order is kept, so the messages stay oldest first. A message at exactly 0 lives one more
    // update, drawn with alpha 0.
    messages.erase(
        std::remove_if(messages.begin(), messages.end(), [](const Message& message) { return message.seconds < 0.0f; }),
        messages.end());
    for (HitMarker& marker : hitMarkers)
        marker.time -= dt;
}

void HudWW2::Render()
{
    DrawExplosionOverlay();
    DrawHitFlash();
    if (sniperMode)
        DrawSniperScope();
    else if (crosshairShown)
        DrawCrosshair();
    DrawHealth();
    DrawAmmo();
    DrawCompass();
    DrawMessages();
    DrawWeaponList();
    DrawHitMarkers();
}

void HudWW2::DrawHudRect(const Rect& texels, const Rect& screen, const Color& colour)
{
    Primitives2D::DrawTexturedRect(RasterOf(hudTexture), screen, AtlasUV(texels), colour);
}

void HudWW2::DrawScreenImage(Texture* texture, const Rect& uvRect, const Color& colour, bool multiply)
{
    Screen screen = CurrentScreen();
    RenderStateSaver saver;
    saver.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(RasterOf(texture)));
    // Multiplying keeps the screen where the image is white and blacks it out where it is black;
    // the other mode adds the image by its alpha.
    saver.Set(gfx::RenderState::SourceBlend, gfx::StateValue(multiply ? gfx::Blend::Zero : gfx::Blend::SourceAlpha));
    saver.Set(gfx::RenderState::DestBlend, gfx::StateValue(multiply ? gfx::Blend::SourceColour : gfx::Blend::One));
    saver.Set(gfx::RenderState::VertexAlpha, true);
    saver.Set(gfx::RenderState::TextureAddress, gfx::StateValue(gfx::TextureAddress::Clamp));
    saver.Set(gfx::RenderState::ZWrite, false);
    saver.Set(gfx::RenderState::ZTest, false);
    // Off for this one rectangle and back to true right after it; a return in between would leave
    // it off.
    primitiveStates = false;
    Primitives2D::DrawTexturedRect(RasterOf(texture), Rect(0.0f, 0.0f, screen.w, screen.h), uvRect, colour);
    primitiveStates = true;
}

void HudWW2::DrawExplosionOverlay()
{
    if (explosionFlashIntensity <= 0.0f)
        return;
    DrawScreenImage(overlayTexture, Rect(0.0f, 0.0f, 1.0f, 1.0f),
                    Color(1.0f, 1.0f, 1.0f, explosionFlashIntensity * 0.8f), false);
}

void HudWW2::DrawHitFlash()
{
    if (flashFrames <= 0)
        return;
    Screen screen = CurrentScreen();
    // Alpha is 0.4 in the frame of the hit, 0.2 in the next, then the flash is over.
    Primitives2D::DrawRect(Rect(0.0f, 0.0f, screen.w, screen.h), Color(1.0f, 0.0f, 0.0f, flashFrames * 0.2f));
}

void HudWW2::DrawSniperScope()
{
    DrawScreenImage(sniperTexture, Rect(0.0f, 0.0f, 1.0f, 0.75f), COLOR_WHITE, true);
}

void HudWW2::DrawCrosshair()
{
    Screen screen = CurrentScreen();
    // A crosshairX of -1 centres both axes, and crosshairY is then ignored. The mark is 32 pixels
    // wide on any screen.
    float x = crosshairX == -1.0f ? screen.w * 0.5f : crosshairX;
    float y = crosshairX == -1.0f ? screen.h * 0.5f : crosshairY;
    DrawHudRect(CROSSHAIR, Rect(x - 16.0f, y - 16.0f, 32.0f, 32.0f), COLOR_WHITE);
}

void HudWW2::DrawHealth()
{
    Screen screen = CurrentScreen();
    // Types outside 1 to 3 take the nearest layout, so 0 uses the first and 5 the third.
    int layout = std::clamp(type, 1, 3) - 1;
    const Rect& panel = HEALTH_PANELS[layout];
    const Rect& bar = HEALTH_BARS[layout];
    float sx = screen.w / DESIGN_WIDTH;
    float sy = screen.h / DESIGN_HEIGHT;
    float x = 0.025f * screen.w;
    // The panels share a bottom edge at 580 of 600 whatever their height; the first, 70 high,
    // starts at 510.
    float top = 580.0f - panel.height;
    DrawHudRect(panel, Rect(x, top * sy, panel.width * sx, panel.height * sy), COLOR_WHITE);

    PushNumberStyle(screen);
    TextDisplay::Instance()->Print(FormatString("%d/100", int(health)).c_str(), x, top * sy - 0.05f * screen.h);
    TextDisplay::Instance()->PopState();

    // The bar empties from the top as health falls.
    float lost = (100.0f - health) * bar.height * 0.01f;
    // The same part is cut from the image and from the screen, so the bar is cropped and not
    // squeezed. Health 75 on the 70 high bar loses 17.5 and leaves 52.5. This needs health within
    // 0 to 100.
    DrawHudRect(Rect(bar.x, bar.y + lost, bar.width, bar.height - lost),
                Rect(x, (top + lost) * sy, bar.width * sx, (bar.height - lost) * sy), COLOR_WHITE);
}

void HudWW2::DrawAmmo()
{
    Screen screen = CurrentScreen();
    float x = 0.9075f * screen.w;
    float y = 0.87666667f * screen.h;
    DrawHudRect(AMMO_PANEL, Rect(x, y, 0.0875f * screen.w, 0.086666666f * screen.h), COLOR_WHITE);
    // An ammoLeft of -1 drops the first number: "12" instead of "7/12".
    String number = ammoLeft == -1 ? FormatString("%d", ammoRight) : FormatString("%d/%d", ammoLeft, ammoRight);
    PushNumberStyle(screen);
    TextDisplay::Instance()->Print(number.c_str(), x, y - 0.05f * screen.h);
    TextDisplay::Instance()->PopState();
}

void HudWW2::DrawCompass()
{
    Screen screen = CurrentScreen();
    Rect rose(0.8525f * screen.w, 0.0333333f * screen.h, 0.1225f * screen.w, 0.163333f * screen.h);
    // Kept as members for DrawHitMarker. At 800 by 600 the centre is (731, 69).
    compassCentreX = rose.x + rose.width * 0.5f;
    compassCentreY = rose.y + rose.height * 0.5f;
    Vector2 centre(compassCentreX, compassCentreY);
    // The rose turns with the view.
    Vector3 view = *RenderWare::Instance()->GetCameraOrientation() * Vector3(0.0f, 0.0f, 1.0f);
    Primitives2D::DrawRotatedRect(RasterOf(hudTexture), rose, AtlasUV(COMPASS_ROSE), centre,
                                  -std::atan2(view.x, view.z), COLOR_WHITE);

    if (compassAngle > HIDDEN_ANGLE) {
        // Angle 0 lies to the right and HALF_PI at the top, as screen y grows downwards. The
        // radius is scaled by each axis, while the mark itself stays 15 pixels.
        Vector2 mark(compassCentreX + std::cos(compassAngle) * WAYPOINT_RADIUS * screen.w / DESIGN_WIDTH,
                     compassCentreY - std::sin(compassAngle) * WAYPOINT_RADIUS * screen.h / DESIGN_HEIGHT);
        float half = WAYPOINT_SIZE * 0.5f;
        Primitives2D::DrawRotatedRect(RasterOf(hudTexture),
                                      Rect(mark.x - half, mark.y - half, WAYPOINT_SIZE, WAYPOINT_SIZE),
                                      AtlasUV(WAYPOINT_MARK), mark, compassAngle + WAYPOINT_TURN, COLOR_WHITE);
    }
    // Drawn last so that it lies over the turning rose, and centred on it: 721 + 10 = 731 at 800
    // wide.
    DrawHudRect(HEADING_STRIP,
                Rect(0.90125f * screen.w, 0.0333333f * screen.h, 0.025f * screen.w, 0.163333f * screen.h), COLOR_WHITE);
}

void HudWW2::DrawMessages()
{
    Screen screen = CurrentScreen();
    TextDisplay* text = TextDisplay::Instance();
    float y = 20.0f;
    for (const Message& message : messages) {
        float alpha = std::min(message.seconds * MESSAGE_FADE, 1.0f);
        text->PushState();
        text->SetFont("text");
        text->style.colour = Color(1.0f, 1.0f, 1.0f, alpha);
        text->style.xScale = screen.w * 0.00125f;
        text->style.yScale = screen.h * 0.0016666667f;
        text->Print(message.text.c_str(), 10.0f, y);
        text->PopState();
        // A fading message takes up less height, so the ones below slide up: with 0.1 s left alpha
        // is 0.3 and the step 7.5 pixels instead of 25.
        y += alpha * MESSAGE_LINE;
    }
}

void HudWW2::DrawWeaponList()
{
    Player* player = Player::Instance();
    int current = player->currentWeapon;
    // The sign is tested first because WeaponGroup would find -1 among the fillers.
    int group = current < 0 ? -1 : WeaponGroup(current);
    if (group < 0)
        return;
    Screen screen = CurrentScreen();
    // Null under another kind of control; the whole group is then drawn half black.
    auto* onFoot = dynamic_cast<CharacterPlayerControl*>(player->GetControl());
    for (int j = 0; j < WEAPONS_PER_GROUP && WEAPON_GROUPS[group][j] >= 0; j++) {
        int weapon = WEAPON_GROUPS[group][j];
        Rect icon(ICON_CELLS[weapon][0] * ICON_WIDTH, ICON_CELLS[weapon][1] * ICON_HEIGHT + ICON_TOP, ICON_WIDTH,
                  ICON_HEIGHT);
        Color colour = weapon == current ? COLOR_WHITE : HALF_WHITE;
        // Comes after the choice for the current weapon, so a weapon that is not available is dark
        // even when selected.
        if (!onFoot || !onFoot->IsWeaponAvailable(weapon))
            colour = HALF_BLACK;
        // The list grows upwards, with rows at 400, 336 and 272 of 600.
        DrawHudRect(icon,
                    Rect(0.025f * screen.w, (400.0f - 64.0f * j) * screen.h / DESIGN_HEIGHT, 0.1275f * screen.w,
                         0.064f * screen.h),
                    colour);
    }
}

void HudWW2::DrawHitMarkers()
{
    float quadrants[4] = {};
    const Vector3* player = Player::Instance()->GetPosition();
    for (const HitMarker& marker : hitMarkers) {
        if (marker.time <= 0.0f)
            continue;
        float intensity = marker.time * HIT_MARKER_FADE;
        // This is the bearing of the hit less the heading plus PI / 4, so quadrant 0 reaches 45
        // degrees to either side of the heading. A hit from straight along the heading gives PI /
        // 4, which scales to 0.5 and falls into quadrant 0.
        float angle =
            std::atan2(marker.position.x - player->x, marker.position.z - player->z) + HALF_PI - (heading + PI * 0.25f);
        // Wraps the angle into one turn: -PI / 4 becomes 7 * PI / 4, quadrant 3. Rounding can
        // still reach TWO_PI, so the index is clamped.
        angle -= TWO_PI * std::floor(angle / TWO_PI);
        int quadrant = ClampedIndex(angle * 4.0f / TWO_PI, 4);
        // Several hits from one side show as the strongest of them, not as a sum.
        quadrants[quadrant] = std::max(quadrants[quadrant], intensity);
    }
    for (int k = 0; k < 4; k++)
        if (quadrants[k] > 0.0f)
            DrawHitMarker(k * HALF_PI + PI, quadrants[k]);
}

void HudWW2::DrawHitMarker(float angle, float intensity)
{
    // The unturned mark lies 31 pixels below the compass centre and is centred across it, 104
    // wide. Quadrant 0 arrives with an angle of PI, which puts it above the centre, the side that
    // stands for ahead.
    Primitives2D::DrawRotatedRect(
        RasterOf(hudTexture), Rect(compassCentreX - 52.0f, compassCentreY + 31.0f, HIT_MARK.width, HIT_MARK.height),
        AtlasUV(HIT_MARK), Vector2(compassCentreX, compassCentreY), angle, Color(1.0f, 1.0f, 0.0f, intensity));
}
