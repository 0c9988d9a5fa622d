#pragma once

#include "engine/TriangleIndices.h"
#include "engine/Vector3.h"
#include "game/WW2Level.h"

class AmbientLight;
class Clump;
class Fog;
class Lensflares;
class RenderObjectsList;
class World;

// The standard level: the world with its static collision, lights, a turning sky dome with its own fog,
// trees, world fog, lens flares, a free camera and the player on foot. Levels that differ only in details
// derive from it.
class WW2Level5 : public WW2Level
{
public:
    bool Load(GameWW2* game) override;
    bool Unload() override;
    void Restart() override;
    void Update(float dt) override;
    void Render() override;
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "WW2Level5"; }
    PlayerControl* GetPlayerControl() override { return playerControl; }

    // The sky's turn in radians: one per level class, kept across plays of the level in one run.
    virtual float& SkyAngle();

protected:
    void LoadWorld();
    void LoadLevelCollision();
    void LoadPlayerCollision();
    void CreateLights();
    AmbientLight* CreateAmbientLight(const char* name);
    void CreateSun();
    void CreateSkyLight();
    void CreateSceneObjects();
    void CreateTrees();
    void CreateLensflares();
    void CreateSky();
    void CreateWorldFog();
    void CreateFreeCamera();
    void CreatePlayerControl();
    // Views: 0 the player control, k > 0 the play state's camera control k - 1.
    void DeactivateView(int view);
    void ActivateView(int view);
    void SwitchView();
    // The current view's camera placement.
    void PlaceCamera(float dt);
    void DrawSky();
    // Alpha-tested against the reference.
    void DrawTrees(int alphaReference);
    // Projectiles and explosions through the render engine, then the elements beside the world.
    void DrawBesideWorld();
    // With the counts of the current control's weapon.
    void DrawHud();
    void FreeMeshArrays();

    PlayerControl* playerControl = nullptr;
    GameWW2* game = nullptr;
    World* world = nullptr;
    RenderObjectsList* sky = nullptr;
    Clump* trees = nullptr;
    Fog* fog = nullptr;
    Lensflares* lensflares = nullptr;
    AmbientLight* skyLight = nullptr;
    Vector3* levelMeshVertices = nullptr;
    TriangleIndices* levelMeshIndices = nullptr;
    Vector3* playerMeshVertices = nullptr;
    TriangleIndices* playerMeshIndices = nullptr;
};
