#pragma once

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/RenderObject.h"
#include "engine/String.h"
#include "engine/Vector3.h"

#include <vector>

class Texture;

// The heads-up display over the 3D picture: health, ammunition, the weapon list, the compass with the
// waypoint mark, hit markers, the red hit flash, the crosshair or the sniper scope, the explosion overlay
// and the timed messages. Its type (1 on foot, 2 tank, 3 car) picks the HUD image and the health layout.
class HudWW2 : public RenderObject
{
public:
    static constexpr int HIT_MARKER_COUNT = 64;

    struct HitMarker {
        Vector3 position;
        float time = 0.0f;
    };
    struct Message {
        String text;
        float seconds = 0.0f;
    };

    explicit HudWW2(int type);

    const char* GetClassName() const override { return "HudWW2"; }
    // The ten drawing steps, back to front.
    void Render() override;
    void Update(float dt) override;
    // The timed messages in the top left corner; other states draw them too.
    void DrawMessages();

    void AddMessage(const char* text, float seconds);
    // A hit from the position: the marker in the next slot, and two frames of red flash, this one and the next.
    void AddHitMarker(const Vector3& hitFrom);
    // Screen pixels; x = -1 draws the crosshair at the centre.
    void SetCrosshairPosition(float x, float y);

    int GetType() const { return type; }
    const std::vector<Message>& GetMessages() const { return messages; }
    const HitMarker& GetHitMarker(int index) const { return hitMarkers[index]; }
    int GetFlashFrames() const { return flashFrames; }
    // The slot the last hit marker went to; shared by every HUD of the run.
    static int GetHitMarkerIndex();

    bool crosshairShown = true;
    // Radians; below -500 hides the waypoint mark.
    float compassAngle = 0.0f;
    float heading = 0.0f;
    int ammoRight = 0;
    // -1 shows only the right number.
    int ammoLeft = 0;
    float health = 0.0f;
    bool sniperMode = false;
    float explosionFlashIntensity = 0.0f;

private:
    void DrawExplosionOverlay();
    void DrawHitFlash();
    void DrawSniperScope();
    void DrawCrosshair();
    void DrawHealth();
    void DrawAmmo();
    void DrawCompass();
    void DrawWeaponList();
    void DrawHitMarkers();
    void DrawHitMarker(float angle, float intensity);
    // A rectangle of the 512 x 512 HUD image (in texels) drawn into the screen rectangle.
    void DrawHudRect(const Rect& texels, const Rect& screen, const Color& colour);
    // A whole-screen image added to the screen, or multiplying it, drawn with states of its own.
    void DrawScreenImage(Texture* texture, const Rect& uvRect, const Color& colour, bool multiply);

    Texture* hudTexture = nullptr;
    Texture* sniperTexture = nullptr;
    Texture* overlayTexture = nullptr;
    float crosshairX = -1.0f;
    float crosshairY = -1.0f;
    HitMarker hitMarkers[HIT_MARKER_COUNT];
    std::vector<Message> messages;
    int type = 1;
    float compassCentreX = 0.0f;
    float compassCentreY = 0.0f;
    // Frames of red hit flash left, this one included.
    int flashFrames = 0;
};
