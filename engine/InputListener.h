#pragma once

// Per-frame input handling; InputController calls the listeners in the order they registered.
class InputListener
{
public:
    virtual ~InputListener() = default;
    // False stops the listeners behind this one for this frame.
    virtual bool OnInput(float dt) = 0;
};
