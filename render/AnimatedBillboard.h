#pragma once

#include "render/Billboard.h"

// A billboard that shows one cell of a texture sheet laid out as a grid, row by row from the top-left,
// and steps through the cells with time.
class AnimatedBillboard : public Billboard
{
public:
    AnimatedBillboard() = default;

    const char* GetClassName() const override { return "AnimatedBillboard"; }

    // Counts below 1 count as 1.
    void SetGrid(int newRows, int newColumns);
    // Shows the cell, the last one for a frame past the end; each cell is inset by one texel on every side.
    void SetFrame(int frame);
    // Advances the current frame by dt times the speed; at the end it restarts with loop on and otherwise
    // stays on the last frame. Finished is set by the update that reaches the end.
    void Update(float dt) override;

    float GetCurrentFrame() const { return currentFrame; }
    bool IsFinished() const { return finished; }

    // The owner sets these directly.
    int frameCount = 1;
    float speed = 0.0f; // frames per second
    bool loop = false;

private:
    int rows = 1;
    int columns = 1;
    float currentFrame = 0.0f;
    bool finished = false;
};
