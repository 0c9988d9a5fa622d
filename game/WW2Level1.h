#pragma once

#include "engine/TriangleIndices.h"
#include "engine/Vector3.h"
#include "game/WW2Level.h"

#include <vector>

class AmbientLight;
class AnimatedClump;
class Billboard;
class CharacterPlayerControl;
class Clump;
class Fog;
class GameElement;
class Lensflares;
class ParachutePlayerControl;
class RenderObjectsList;
class RigidBody;
class Voice;
class World;

// The first mission: on foot in the cabin of an aircraft flying through the sky, the jump from its door,
// the parachute descent through the clouds and, below them, the ground world where the player lands and
// collects the supply drops. Two worlds, three controls, and a script of messages, flak, wind and an
// arrow that leads back over the drop point.
class WW2Level1 : public WW2Level
{
public:
    static constexpr int CLOUD_COUNT = 5;

    bool Load(GameWW2* game) override;
    bool Unload() override;
    void Restart() override;
    void Update(float dt) override;
    void Render() override;
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "WW2Level1"; }
    PlayerControl* GetPlayerControl() override { return playerControl; }

    // The element named "Game Elements|" + name in the Cast; null when there is none.
    static GameElement* FindGameElement(const char* name);
    // The arrow's colour at the distance value (five times the horizontal distance to the jump point).
    static void ArrowColour(float distance, int& red, int& green);

    bool IsInAirplane() const { return inAirplane; }
    bool IsOnGround() const { return onGround; }
    bool IsGroundWorldActive() const { return groundWorldActive; }
    World* GetCurrentWorld() const { return currentWorld; }
    float GetTime() const { return time; }
    const Vector3& GetTargetPosition() const { return targetPosition; }
    const Vector3& GetAirplanePosition() const { return airplanePosition; }
    const std::vector<Billboard*>& GetClouds() const { return clouds; }
    float GetFlakTimer() const { return flakTimer; }
    CharacterPlayerControl* GetAirplaneControl() const { return playerControlAirplane; }
    CharacterPlayerControl* GetGroundControl() const { return playerControlGround; }
    ParachutePlayerControl* GetFlightControl() const { return playerControlFlight; }

private:
    // False when a world could not be loaded.
    bool LoadWorlds();
    void LoadAirplane();
    void LoadBodies();
    void CreateLights();
    void CreateSceneObjects();
    void CreateControls();
    void CreateClouds();
    void CreateAmbiences();

    void UpdateScript(float dt);
    void UpdateFlak(float dt);
    void PlaceArrow(float dt);
    void PlaceClouds();
    void Jump();
    void EnterGroundWorld();
    void Land();
    void UpdateScenery(float dt);
    void UpdateNamedElements();
    void SwitchControl(PlayerControl* control);
    void SetWorld(World* world);
    // Only the cabin's body in the cabin, else the ground's and the player walls.
    void SetBodies(bool airplane);
    void PlayAmbience(Voice* ambience);

    int CountActivePowerUps() const;
    void RenderDescentClouds();
    void RenderCloudLayer(float opacity);
    void RenderArrow();
    void RenderHud();

    PlayerControl* playerControl = nullptr;
    GameWW2* game = nullptr;
    World* currentWorld = nullptr;
    World* skyWorld = nullptr;
    World* groundWorld = nullptr;
    Fog* currentFog = nullptr;
    Fog* skyFog = nullptr;
    Fog* groundFog = nullptr;
    Lensflares* lensFlares = nullptr;
    RenderObjectsList* sky = nullptr;
    Clump* trees = nullptr;
    RigidBody* levelBody = nullptr;
    RigidBody* playerBody = nullptr;
    RigidBody* airplaneBody = nullptr;
    AmbientLight* skyDomeLight = nullptr;
    Clump* airplaneInterior = nullptr;
    AnimatedClump* propeller = nullptr;
    std::vector<Billboard*> clouds;
    Clump* arrow = nullptr;
    bool selectSkyWorld = false;
    Vector3* levelVertices = nullptr;
    TriangleIndices* levelIndices = nullptr;
    Vector3* playerVertices = nullptr;
    TriangleIndices* playerIndices = nullptr;
    Vector3* airplaneVertices = nullptr;
    TriangleIndices* airplaneIndices = nullptr;
    float arrowDistance = 0.0f;
    int tooFarCount = 0;
    Voice* airplaneAmbience = nullptr;
    Voice* parachuteAmbience = nullptr;
    Voice* groundAmbience = nullptr;
    CharacterPlayerControl* playerControlAirplane = nullptr;
    CharacterPlayerControl* playerControlGround = nullptr;
    ParachutePlayerControl* playerControlFlight = nullptr;
    float time = 0.0f;
    bool inAirplane = true;
    bool onGround = false;
    bool groundWorldActive = false;
    Vector3 airplanePosition{-56.0f, 4970.0f, -34.0f};
    Vector3 airplaneOffset;
    Vector3 targetPosition;
    float flakTimer = 1.0f;
    // Named elements already found missing, each warned about once.
    std::vector<const char*> missingElements;
};
