// The invisible walls "objects\player_collision.dff": a fence of tall quads just inside the edge of the
// ground, so that the player cannot walk off the level, and where a level is driven, a post round each tree,
// wide enough to keep the driver's view out of its branches. Only its triangles count; it is never drawn.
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
constexpr float POST_HALF_WIDTH = 2.0f;
constexpr float POST_HEIGHT = 8.0f;

void AddPost(Mesh& mesh, const gfx::Vector& foot)
{
    const float h = POST_HALF_WIDTH;
    const gfx::Vector corners[4] = {{-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}};
    gfx::Vector base = foot - gfx::Vector{0.0f, 1.0f, 0.0f};
    for (int side = 0; side < 4; ++side)
        mesh.Quad(base + corners[side], corners[(side + 1) % 4] - corners[side], {0.0f, POST_HEIGHT, 0.0f});
}

} // namespace

bool WritePlayerCollision(GameDirectory& directory, const String& levelFolder, float halfSize,
                          const std::vector<gfx::Vector>& trees)
{
    Mesh mesh;
    for (const gfx::Vector& tree : trees)
        AddPost(mesh, tree);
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
    return WritePlayerCollision(directory, LevelTextures::LEVEL_FOLDER, Village::HALF_SIZE * WALLS_INSIDE_RIDGE);
}
