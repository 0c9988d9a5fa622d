#pragma once

#include "engine/InputListener.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

class Frame;
class Quaternion;

// A settings object that moves a camera frame from input. While active it listens to the frame's input;
// its owner places the camera with Apply.
class CameraControl : public Object, public InputListener
{
public:
    virtual void Update(float /*dt*/) {}
    virtual bool Activate();
    virtual bool Deactivate();
    virtual Vector3* GetPosition() { return &position; }
    // Not available in any control: says so in a message box and gives the identity.
    virtual Quaternion GetOrientation();
    virtual void Apply(Frame& frame) = 0;

protected:
    // The mouse as the controls read it: whole pixels moved this frame and the held buttons.
    struct MouseState {
        int dx;
        int dy;
        bool left;
        bool right;
    };
    static MouseState ReadMouse();

    Vector3 position{0.0f, 2.0f, 0.0f};
};
