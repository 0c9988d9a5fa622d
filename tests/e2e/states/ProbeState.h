#pragma once

#include "engine/GameState.h"

// A game state for the whole-program tests, registered as "GameProbe": it draws nothing and logs its Init,
// its first update and its Exit, so a test can tell from the log that frames are running.
class ProbeState : public GameState
{
public:
    ProbeState();
    ~ProbeState() override;

    bool Init() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool Render() override;

    // The state MainProgram created last, while it exists.
    static ProbeState* Current();

    int GetUpdates() const { return updates; }
    int GetPaints() const { return paints; }
    float GetLastDt() const { return lastDt; }

private:
    int updates = 0;
    int paints = 0;
    float lastDt = 0.0f;
};
