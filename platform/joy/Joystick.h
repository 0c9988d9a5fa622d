#pragma once

#include <functional>
#include <string>

// Game controllers: a joystick system that lists the attached controllers and opens devices on them.
// Nothing reads a device's state yet; opening, setting up and releasing are what the game does with them.

struct OsWindow;

// Cooperation flags of a device (one of the first two, optionally background).
constexpr unsigned JOYSTICK_EXCLUSIVE = 1;
constexpr unsigned JOYSTICK_NONEXCLUSIVE = 2;
constexpr unsigned JOYSTICK_BACKGROUND = 4;

struct JoystickInstance {
    int deviceIndex = -1;
    std::string name;
};

struct JoystickObject {
    int id = 0;
    bool isAxis = false;
};

struct JoystickCapabilities {
    int axes = 0;
    int buttons = 0;
    int hats = 0;
};

class JoystickDevice
{
public:
    // Unacquires and releases the controller.
    ~JoystickDevice();
    JoystickDevice(const JoystickDevice&) = delete;
    JoystickDevice& operator=(const JoystickDevice&) = delete;

    // The extended state layout (axes, sliders, hats, buttons).
    bool SetDataFormat();
    bool SetCooperativeLevel(OsWindow* window, unsigned flags);
    bool GetCapabilities(JoystickCapabilities& capabilities);
    // Visits the axes, buttons and hats until visit returns false; false when they cannot be listed.
    bool EnumObjects(const std::function<bool(const JoystickObject&)>& visit);
    bool SetAxisRange(int objectId, int minimum, int maximum);
    bool Acquire();
    void Unacquire();

private:
    friend class JoystickSystem;
    struct Handle;
    explicit JoystickDevice(Handle* handle);

    Handle* handle;
    bool formatSet = false;
    bool acquired = false;
    unsigned cooperation = 0;
};

class JoystickSystem
{
public:
    // Null when controllers cannot be used at all. Delete to release.
    static JoystickSystem* Create();
    ~JoystickSystem();
    JoystickSystem(const JoystickSystem&) = delete;
    JoystickSystem& operator=(const JoystickSystem&) = delete;

    // Visits the attached controllers in order until visit returns false.
    void EnumDevices(const std::function<bool(const JoystickInstance&)>& visit);
    // Null when the controller cannot be opened. Delete to release.
    JoystickDevice* CreateDevice(const JoystickInstance& instance);

private:
    JoystickSystem() = default;
};
