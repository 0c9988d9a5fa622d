// The player's tank in level 4: "Tank\T38.dff" (its fourth textured material the tracks, which the game
// scrolls), the turret "T38_turm.dff" and its machine gun "T38_machinegun.dff", all facing -X; and the tank's
// route "Path\spline.spl", a closed loop round the steppe.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"

#include "platform/gfx/Clump.h"
#include "platform/gfx/Spline.h"

#include <cmath>
#include <memory>

namespace
{

const char* const LEVEL_FOLDER = "game\\level04\\";
const char* const ARMOUR = "t38_armour.bmp";
const char* const HATCHES = "t38_hatches.bmp";
const char* const WHEELS = "t38_wheels.bmp";
const char* const TRACKS = "t38_tracks.bmp";
const int TEXTURE_SIZES[2] = {64, 32}; // by quality

constexpr float HULL_HEIGHT = 1.6f;
constexpr int ROUTE_POINTS = 16;
constexpr float ROUTE_RADIUS = 120.0f;
constexpr float ROUTE_HEIGHT = 15.0f; // above the steppe's hills: the tank finds the ground below

Paint Olive(float u, float v)
{
    float n = Noise::Tiled(u * 8.0f, v * 8.0f, 8, 621, 3);
    return Mix({0.28f, 0.32f, 0.18f, 1}, {0.36f, 0.40f, 0.24f, 1}, n);
}

Paint Hatches(float u, float v)
{
    bool rivet = std::fmod(u * 8.0f, 1.0f) < 0.12f && std::fmod(v * 8.0f, 1.0f) < 0.12f;
    return rivet ? Paint{0.15f, 0.16f, 0.1f, 1} : Olive(u, v);
}

Paint WheelMetal(float u, float v)
{
    float n = Noise::Tiled(u * 16.0f, v * 16.0f, 16, 622, 3);
    return Mix({0.15f, 0.15f, 0.14f, 1}, {0.25f, 0.25f, 0.23f, 1}, n);
}

// Track links across u, so that a shift along u moves them.
Paint TrackLinks(float u, float /*v*/)
{
    float link = std::fmod(u * 8.0f, 1.0f);
    return link < 0.3f ? Paint{0.06f, 0.06f, 0.05f, 1} : Paint{0.2f, 0.19f, 0.17f, 1};
}

bool WriteTextures(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        String folder = String(LEVEL_FOLDER) + "textures" + QUALITY_NAMES[quality] + "\\";
        ok = WriteTexels(directory, folder + ARMOUR, TEXTURE_SIZES[quality], Olive) && ok;
        ok = WriteTexels(directory, folder + HATCHES, TEXTURE_SIZES[quality], Hatches) && ok;
        ok = WriteTexels(directory, folder + WHEELS, TEXTURE_SIZES[quality], WheelMetal) && ok;
        ok = WriteTexels(directory, folder + TRACKS, TEXTURE_SIZES[quality], TrackLinks) && ok;
    }
    return ok;
}

bool Write(GameDirectory& directory, const char* name, const Mesh& mesh,
           std::initializer_list<gfx::Material*> materials)
{
    gfx::Clump* clump = SingleAtomicClump(GeometryOf(mesh, materials));
    return WriteClump(directory, String(LEVEL_FOLDER) + "Tank\\" + name, *std::unique_ptr<gfx::Clump>(clump));
}

// Its length along x, the front at -x; the ground at y = 0.
bool WriteHull(GameDirectory& directory)
{
    Mesh hull;
    hull.material = 0;
    hull.Box({-2.8f, 0.5f, -1.2f}, {2.6f, HULL_HEIGHT, 1.2f});
    hull.Box({-3.2f, 0.5f, -1.0f}, {-2.8f, 1.2f, 1.0f}); // the glacis
    hull.material = 1;
    hull.Box({-1.0f, HULL_HEIGHT, -0.6f}, {0.4f, HULL_HEIGHT + 0.05f, 0.6f}); // the engine deck
    hull.material = 2;
    for (float side : {-1.0f, 1.0f})
        for (int wheel = 0; wheel < 5; ++wheel) {
            float x = -2.2f + float(wheel) * 1.1f;
            hull.Cylinder({x, 0.45f, side * 1.25f}, {x, 0.45f, side * 1.6f}, 0.35f, 10);
        }
    hull.material = 3;
    for (float side : {-1.0f, 1.0f}) {
        float z0 = side < 0.0f ? -1.65f : 1.2f;
        hull.Box({-3.0f, 0.0f, z0}, {2.9f, 0.9f, z0 + 0.45f}, {}, 0.5f);
    }
    return Write(
        directory, "T38.dff", hull,
        {TexturedMaterial(ARMOUR), TexturedMaterial(HATCHES), TexturedMaterial(WHEELS), TexturedMaterial(TRACKS)});
}

// Around its pivot at the middle of its floor.
bool WriteTurret(GameDirectory& directory)
{
    Mesh turret;
    turret.Box({-1.0f, 0.0f, -0.9f}, {1.0f, 0.8f, 0.9f});
    turret.Cylinder({0.2f, 0.8f, 0.0f}, {0.2f, 1.0f, 0.0f}, 0.35f, 10); // the hatch
    return Write(directory, "T38_turm.dff", turret, {TexturedMaterial(HATCHES)});
}

bool WriteMachinegun(GameDirectory& directory)
{
    Mesh gun;
    gun.Box({-0.1f, -0.07f, -0.06f}, {0.35f, 0.07f, 0.06f});
    gun.Cylinder({-0.1f, 0.0f, 0.0f}, {-1.2f, 0.0f, 0.0f}, 0.03f, 8);
    gun.Box({-0.05f, -0.25f, -0.15f}, {0.05f, 0.1f, -0.1f}); // the shield's post
    return Write(directory, "T38_machinegun.dff", gun, {TexturedMaterial(WHEELS)});
}

// A circle round the middle of the map; the first point again closes it.
bool WriteRoute(GameDirectory& directory)
{
    gfx::Spline route;
    for (int i = 0; i <= ROUTE_POINTS; ++i) {
        float angle = 6.2831853f * float(i % ROUTE_POINTS) / float(ROUTE_POINTS);
        route.points.push_back({ROUTE_RADIUS * std::cos(angle), ROUTE_HEIGHT, ROUTE_RADIUS * std::sin(angle)});
    }
    return directory.AddWritten(String(LEVEL_FOLDER) + "Path\\spline.spl",
                                [&route](const char* path) { return route.WriteFile(path); });
}

} // namespace

bool BuildPlayerTank(GameDirectory& directory)
{
    bool ok = WriteTextures(directory);
    ok = WriteHull(directory) && ok;
    ok = WriteTurret(directory) && ok;
    ok = WriteMachinegun(directory) && ok;
    return WriteRoute(directory) && ok;
}
