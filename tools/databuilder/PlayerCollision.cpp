// The invisible walls "objects\player_collision.dff": a fence of tall quads just inside the edge of the
// ground, so that the player cannot walk off the level. Only its triangles count; it is never drawn.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelModels.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Village.h"

#include "platform/gfx/Clump.h"

#include <memory>

namespace
{

constexpr float INSET = 4.0f;
constexpr float BOTTOM = -30.0f;
constexpr float TOP = 120.0f;
constexpr int PANELS = 8; // per side

} // namespace

bool WritePlayerCollision(GameDirectory& directory, const String& levelFolder, float halfSize)
{
    Mesh mesh;
    float edge = halfSize - INSET;
    const gfx::Vector corners[4] = {
        {-edge, BOTTOM, -edge}, {edge, BOTTOM, -edge}, {edge, BOTTOM, edge}, {-edge, BOTTOM, edge}};
    for (int side = 0; side < 4; ++side) {
        gfx::Vector step = (corners[(side + 1) % 4] - corners[side]) * (1.0f / PANELS);
        for (int i = 0; i < PANELS; ++i)
            mesh.Quad(corners[side] + step * float(i), step, {0.0f, TOP - BOTTOM, 0.0f});
    }
    std::unique_ptr<gfx::Clump> walls(SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial("")})));
    return WriteClump(directory, levelFolder + "objects\\player_collision.dff", *walls);
}

bool BuildPlayerCollision(GameDirectory& directory)
{
    return WritePlayerCollision(directory, LevelTextures::LEVEL_FOLDER, Village::HALF_SIZE);
}
