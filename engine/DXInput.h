#pragma once

#include "engine/Singleton.h"
#include "platform/os/WindowTypes.h"

#include <vector>

class JoystickInput;
class JoystickSystem;

// The game controllers: at start the first attached controller that can be opened is set up, at shutdown
// it is released. Keyboard and mouse come from window messages instead.
class DXInput : public Singleton<DXInput>
{
public:
    // Both arguments are ignored: the controller cooperates with the application's main window. False, with
    // an error line, when controllers cannot be used at all; no controller attached is no failure.
    bool Init(const void* instance, HWND window);
    // Releases every controller and the joystick system; always true.
    bool Exit();

    const std::vector<JoystickInput*>& GetJoysticks() const { return joysticks; }

private:
    std::vector<JoystickInput*> joysticks;
    JoystickSystem* system = nullptr;
};
