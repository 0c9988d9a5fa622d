/*
 * Lists controllers through SDL and opens devices on them, each device owning one open SDL
 * joystick and the ranges of its axes. Operations that can be made to fail ask TakeJoystickFault
 * before they act, so an injected failure changes no device state. A device needs its data format
 * before Acquire, and while acquired it refuses a new format or cooperation level until Unacquire.
 * Delete devices before their system, since the last quit of the subsystem closes joysticks still
 * open.
 */
#include "platform/joy/Joystick.h"

#include "platform/joy/JoystickFaults.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

struct JoystickDevice::Handle {
    SDL_Joystick* joystick = nullptr;
    std::vector<int> axisMinimum;
    std::vector<int> axisMaximum;
};

namespace
{

// Axis ids are plain indices from 0, so SetAxisRange can use one directly. Button 3 is 0x103 and
// hat 0 is 0x200; the ids stay distinct while there are at most 256 axes and 256 buttons.
constexpr int buttonIdBase = 0x100;
constexpr int hatIdBase = 0x200;

// SDL answers a failed count with a negative number; taken as 0, it gives empty loops and no huge
// vector size.
JoystickCapabilities CountObjects(SDL_Joystick* joystick)
{
    return JoystickCapabilities{std::max(SDL_JoystickNumAxes(joystick), 0),
                                std::max(SDL_JoystickNumButtons(joystick), 0),
                                std::max(SDL_JoystickNumHats(joystick), 0)};
}

} // namespace

bool StartJoysticks()
{
    // A joystick keeps reporting while another window has the focus, as background cooperation means.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL counts the starts of a subsystem, so each success here needs its own quit.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "joystick: could not start (%s)\n", SDL_GetError());
        return false;
    }
    return true;
}

JoystickSystem* JoystickSystem::Create()
{
    // The fault is tested first, so an injected failure takes no subsystem reference that nobody
    // would give back.
    if (TakeJoystickFault(JoystickFault::CreateSystem) || !StartJoysticks()) {
        return nullptr;
    }
    return new JoystickSystem();
}

JoystickSystem::~JoystickSystem()
{
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void JoystickSystem::EnumDevices(const std::function<bool(const JoystickInstance&)>& visit)
{
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const char* name = SDL_JoystickNameForIndex(index);
        if (!visit(JoystickInstance{index, name ? name : ""})) {
            return;
        }
    }
}

JoystickDevice* JoystickSystem::CreateDevice(const JoystickInstance& instance)
{
    if (TakeJoystickFault(JoystickFault::CreateDevice)) {
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(instance.deviceIndex);
    if (!joystick) {
        std::fprintf(stderr, "joystick: could not open %d (%s)\n", instance.deviceIndex, SDL_GetError());
        return nullptr;
    }
    auto* handle = new JoystickDevice::Handle{joystick, {}, {}};
    int axes = CountObjects(joystick).axes;
    // One entry per axis, so the vector's size is also SetAxisRange's bound. The start values span
    // the signed 16 bits of an SDL axis.
    handle->axisMinimum.assign(axes, -32768);
    handle->axisMaximum.assign(axes, 32767);
    return new JoystickDevice(handle);
}

JoystickDevice::JoystickDevice(Handle* handle) : handle(handle) {}

JoystickDevice::~JoystickDevice()
{
    Unacquire();
    SDL_JoystickClose(handle->joystick);
    delete handle;
}

bool JoystickDevice::SetDataFormat()
{
    if (TakeJoystickFault(JoystickFault::SetDataFormat) || acquired) {
        return false;
    }
    formatSet = true;
    return true;
}

bool JoystickDevice::SetCooperativeLevel(OsWindow*, unsigned flags)
{
    bool exclusive = flags & JOYSTICK_EXCLUSIVE;
    bool shared = flags & JOYSTICK_NONEXCLUSIVE;
    // Equal means both or neither was given: flags 3 and 4 are refused, 1 and 5 pass.
    if (TakeJoystickFault(JoystickFault::SetCooperativeLevel) || exclusive == shared || acquired) {
        return false;
    }
    cooperation = flags;
    return true;
}

bool JoystickDevice::GetCapabilities(JoystickCapabilities& capabilities)
{
    if (TakeJoystickFault(JoystickFault::GetCapabilities)) {
        return false;
    }
    capabilities = CountObjects(handle->joystick);
    return true;
}

bool JoystickDevice::EnumObjects(const std::function<bool(const JoystickObject&)>& visit)
{
    if (TakeJoystickFault(JoystickFault::EnumObjects)) {
        return false;
    }
    JoystickCapabilities capabilities = CountObjects(handle->joystick);
    std::vector<JoystickObject> objects;
    for (int axis = 0; axis < capabilities.axes; ++axis) {
        objects.push_back(JoystickObject{axis, true});
    }
    for (int button = 0; button < capabilities.buttons; ++button) {
        objects.push_back(JoystickObject{buttonIdBase + button, false});
    }
    for (int hat = 0; hat < capabilities.hats; ++hat) {
        objects.push_back(JoystickObject{hatIdBase + hat, false});
    }
    for (const JoystickObject& object : objects) {
        if (!visit(object)) {
            break;
        }
    }
    // A visit that stops early still counts as success.
    return true;
}

bool JoystickDevice::SetAxisRange(int objectId, int minimum, int maximum)
{
    if (TakeJoystickFault(JoystickFault::SetAxisRange) || objectId < 0 || objectId >= int(handle->axisMinimum.size()) ||
        minimum >= maximum) {
        return false;
    }
    handle->axisMinimum[objectId] = minimum;
    handle->axisMaximum[objectId] = maximum;
    return true;
}

bool JoystickDevice::Acquire()
{
    // Only the format is required; a cooperation level is not, and acquiring twice succeeds.
    if (!formatSet) {
        return false;
    }
    acquired = true;
    return true;
}

void JoystickDevice::Unacquire()
{
    acquired = false;
}
