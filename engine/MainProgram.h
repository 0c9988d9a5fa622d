#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"

class GameState;

// The top of the game's logic: owns the current game state, advances and draws it, and switches states by
// name. States ask for a switch during their update; the switch happens after the update has returned, so a
// state is never deleted while its own code runs.
class MainProgram : public Singleton<MainProgram>
{
public:
    // Loads "data\config.txt" and enters the state named "Game" followed by the "Project" setting.
    bool Init();
    // Updates the current state, then carries out its requests in the order change, push, pop.
    bool Update(float dt);
    // False when there is no current state.
    bool Render();
    // A current state exists and has finished its Init.
    virtual bool IsRunning();

    void ChangeState(const char* name) { changeRequest = name; }
    // The current state is put aside, neither updated nor drawn, until a pop resumes it.
    void PushState(const char* name) { pushRequest = name; }
    void PopState() { popRequest = true; }

    // Replaces the current state by the one the change request names, at once. An unknown name ends the
    // process after its message boxes.
    void SetGame();
    int Command(const char* name, void* argument, void* data);
    // Exits and deletes the current state and a suspended one.
    bool Exit();

    GameState* GetCurrentState() const { return current; }
    GameState* GetSuspendedState() const { return suspended; }

private:
    static void Release(GameState*& state);

    GameState* current = nullptr;
    GameState* suspended = nullptr;
    String changeRequest;
    String pushRequest;
    bool popRequest = false;
};
