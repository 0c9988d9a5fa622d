#pragma once

#include "engine/GameElement.h"
#include "engine/String.h"
#include "game/EnvironmentFrames.h"

class Billboard;
class Clump;
class Texture;

// A weapon, health kit or ammunition box lying in the level, turning with a glow behind it. Within 1.5 units
// it offers itself to the current player control with "powerup" on every update; taken, it vanishes with a
// status text, refused it says why once per approach. It stays an element after it is taken, so savegames
// and "resetgame" can bring it back. The play state updates and draws it beside the world.
class PowerUp : public GameElement
{
public:
    static constexpr int KIND_COUNT = 33;
    static constexpr float PICKUP_RANGE = 1.5f;

    PowerUp();
    ~PowerUp() override;
    PowerUp(const PowerUp&) = delete;
    PowerUp& operator=(const PowerUp&) = delete;

    const char* GetClassName() const override { return "PowerUp"; }
    // A kind read outside 0..32 is reported and the kind stays.
    void Serialize(Serializer* serializer, const char* name) override;
    // Both also make the new pose the start pose.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Back to the start pose and active; the status flags stay.
    void Reset() override;
    // Reading moves it to the saved pose, which becomes its start pose.
    void SerializeState(Serializer* serializer, const char* name) override;
    // "resetgame", and "bullet hit" raises dust where it struck. Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    // Shows the kind's model and resets; a kind outside 0..32 is reported and changes nothing.
    void SetType(int kind);
    int GetType() const { return type; }
    bool IsActive() const { return active; }
    Clump* GetModel() const { return model; }
    const EnvironmentFrames& GetEnvironmentFrames() const { return environmentFrames; }

    // The shared glow: created in the play state's Init before any power-up, forgotten at its Exit.
    static void LoadTexture();
    static void UnloadTexture();
    // The model file and texture folder a kind loads at the current quality; empty outside 0..32.
    static String ModelFile(int kind);
    static String TextureFolder(int kind);

private:
    static bool IsKind(int kind);
    void ShowKind();
    void Offer();

    Vector3 startPosition;
    Quaternion startRotation;
    Clump* model = nullptr;
    EnvironmentFrames environmentFrames; // of the model
    Billboard* glow = nullptr;
    bool active = true;
    int type = 0;
    bool inside = false;

    static Texture* glowTexture;
};
