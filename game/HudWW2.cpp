#include "game/HudWW2.h"

#include "engine/Globals.h"
#include "render/TextureManager.h"

#include <algorithm>

namespace
{

constexpr float HIT_MARKER_TIME = 0.3f;
constexpr int HIT_FLASH_FRAMES = 2;
constexpr float EXPLOSION_FLASH_FALL = 2.0f; // per second

int hitMarkerIndex = 0;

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
    hitMarkerIndex = (hitMarkerIndex + 1) % HIT_MARKER_COUNT;
    hitMarkers[hitMarkerIndex] = HitMarker{hitFrom, HIT_MARKER_TIME};
    flashFrames = HIT_FLASH_FRAMES;
}

void HudWW2::SetCrosshairPosition(float x, float y)
{
    crosshairX = x;
    crosshairY = y;
}

void HudWW2::Update(float dt)
{
    if (explosionFlashIntensity > 0.0f)
        explosionFlashIntensity -= EXPLOSION_FLASH_FALL * dt;
    for (Message& message : messages)
        message.seconds -= dt;
    messages.erase(
        std::remove_if(messages.begin(), messages.end(), [](const Message& message) { return message.seconds < 0.0f; }),
        messages.end());
    for (HitMarker& marker : hitMarkers)
        marker.time -= dt;
}

void HudWW2::Render() {}
