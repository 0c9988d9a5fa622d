#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"

#include <vector>

class RenderStateSaver;
class Texture;

// The lens flare of one bright light (a level's sun): additive screen sprites along the line from the
// light's screen position through the screen centre. Hidden when the light is behind the camera or level
// geometry lies between; it fades as the light leaves the centre. Drawn after the 3D scene.
class Lensflares : public RenderObject
{
public:
    static constexpr int TEXTURE_COUNT = 5;
    // A settings file cannot ask for more records than this.
    static constexpr int MAX_FLARES = 256;

    struct Flare {
        int type = 0;          // flare texture 0 to 4
        float distance = 0.0f; // along the line from the light (0) to the screen centre (1) and past it
        float size = 10.0f;    // edge in pixels
        float offset = 0.0f;   // across the line, in screen fractions
        float rotation = 0.0f;
        bool doRotate = false; // add the line's direction to the angle
        bool doScale = false;  // divide the size by the light's distance from the centre
        Color color = COLOR_WHITE;
    };

    // Takes the five flare images (each its own mask) from the texture manager.
    Lensflares();

    const char* GetClassName() const override { return "Lensflares"; }
    // A changed record count resizes the list and tells the editor to rebuild its dialog.
    void Serialize(Serializer* serializer, const char* name) override;
    void Render() override;
    void Update(float /*dt*/) override {}

    // The point becomes its screen fractions (x, y, 0), (0, 0) at the top-left; false behind the current
    // camera's plane or without a current camera.
    static bool ProjectToScreen(Vector3& point);

    std::vector<Flare>& GetFlares() { return flares; }

private:
    void DrawFlare(RenderStateSaver& saver, const Flare& flare, const Vector3& light, const Vector3& toCentre,
                   float width, float height);

    std::vector<Flare> flares;
    Texture* textures[TEXTURE_COUNT] = {};
    float fadeRadius = 0.5f;
};
