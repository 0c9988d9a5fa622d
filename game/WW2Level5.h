#pragma once

#include "engine/TriangleIndices.h"
#include "engine/Vector3.h"
#include "game/WW2Level.h"
#include "game/WW2LevelVariant.h"

class AmbientLight;
class Clump;
class Fog;
class LakeAction;
class Lensflares;
class Rain;
class RenderObjectsList;
class World;

// The standard level: the world with its static collision, lights, a turning sky dome with its own fog,
// trees, world fog, lens flares, a free camera and the player on foot. Levels 2, 8, 9 and 10 are the same
// level with the few differences of their variant record; levels that differ more derive from it.
class WW2Level5 : public WW2Level
{
public:
    explicit WW2Level5(WW2LevelVariant& variant = WW2LevelVariants::LEVEL5) : variant(variant) {}

    bool Load(GameWW2* game) override;
    bool Unload() override;
    void Restart() override;
    void Update(float dt) override;
    void Render() override;
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return variant.className; }
    PlayerControl* GetPlayerControl() override { return playerControl; }

    // The sky's turn in radians: one per level class, kept across plays of the level in one run.
    virtual float& SkyAngle() { return variant.skyAngle; }

protected:
    // False when the level's world could not be loaded and an empty one stands in for it.
    bool LoadWorld();
    void LoadLevelCollision();
    void LoadLevelCollisionFromArrays();
    void LoadPlayerCollision();
    void CreateLights();
    void CreateSceneObjects();
    void CreateFreeCamera();
    void CreateRain();
    void CreateLake();
    void CreatePlayerControl();
    void DrawTrees();
    // Projectiles, explosions and the elements beside the world, after the world.
    // The HUD with the counts of the control's weapon.
    void DrawHud();
    void FreeMeshArrays();

    WW2LevelVariant& variant;
    PlayerControl* playerControl = nullptr;
    GameWW2* game = nullptr;
    World* world = nullptr;
    RenderObjectsList* sky = nullptr;
    Clump* trees = nullptr;
    Fog* fog = nullptr;
    Lensflares* lensflares = nullptr;
    AmbientLight* skyLight = nullptr;
    Rain* rain = nullptr;
    Clump* lake = nullptr;
    LakeAction* lakeAction = nullptr;
    Vector3* levelMeshVertices = nullptr;
    TriangleIndices* levelMeshIndices = nullptr;
    Vector3* playerMeshVertices = nullptr;
    TriangleIndices* playerMeshIndices = nullptr;
};
