#pragma once

class GameWW2;
class PlayerControl;
class Serializer;

// The logic of one playable level inside the play state: builds the level's scene, drives it every frame,
// lists its run-time state into savegames and takes it down again.
class WW2Level
{
public:
    // Releases nothing: Unload does.
    virtual ~WW2Level() = default;
    virtual bool Load(GameWW2* game) = 0;
    virtual bool Unload() = 0;
    // The player back to the start.
    virtual void Restart() = 0;
    virtual void Update(float dt) = 0;
    virtual void Render() = 0;
    // The savegame state ("LevelLogic").
    virtual void Serialize(Serializer* serializer, const char* name) = 0;
    // The class name savegames write in their "class type:" lines.
    virtual const char* GetClassName() const = 0;
    // The control that stands for the player now; null before Load and after Unload.
    virtual PlayerControl* GetPlayerControl() = 0;
};

// The level object of a level number, not yet loaded; a number without a class of its own gets the
// standard level.
WW2Level* CreateWW2Level(int number);
