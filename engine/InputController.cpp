/*
 * Passes each frame's input along a list of listeners and answers named values from a list of
 * mappers. Both lists hold plain pointers in registration order, and that order decides the
 * outcome: listeners run from the front and one may stop the rest, while mappers are asked from
 * the back. In GetValue the last answer found wins, so the earliest mapper has the final say; in
 * FirstMapperTakes the first acceptance ends the walk, so the latest mapper comes first.
 */
#include "engine/InputController.h"

#include "engine/Debug.h"
#include "engine/InputListener.h"
#include "engine/InputMapper.h"

#include <algorithm>

void InputController::RegisterInputListener(InputListener* listener)
{
    listeners.push_back(listener);
}

void InputController::UnregisterInputListener(InputListener* listener)
{
    // The most recent registration goes first.
    auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (found == listeners.rend()) {
        DebugWarning("InputController::UnregisterInputListener: could not find listener");
        return;
    }
    // The base() of a reverse iterator points one past its element, hence the extra step: in A B A
    // the second A is erased.
    listeners.erase(std::next(found).base());
}

void InputController::RegisterInputMapper(InputMapper* mapper)
{
    mappers.push_back(mapper);
}

void InputController::UnregisterInputMapper(InputMapper* mapper)
{
    auto found = std::find(mappers.begin(), mappers.end(), mapper);
    if (found == mappers.end()) {
        DebugWarning("InputController::UnregisterInputMapper: could not find Mapper");
        return;
    }
    mappers.erase(found);
}

void InputController::Update(float dt)
{
    // A listener may register or remove listeners while it runs: walk the list as it stood, and skip those
    // removed meanwhile, which may already be gone.
    const std::vector<InputListener*> dispatch = listeners;
    for (InputListener* listener : dispatch) {
        // Compares the pointer without touching the listener, so one already destroyed can be
        // passed over. A listener registered during the walk is first called in the next Update.
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            continue;
        if (!listener->OnInput(dt))
            return;
    }
}

float InputController::GetValue(const char* name)
{
    // Every mapper is asked, the last registered first, so the earliest that knows the name decides.
    float value = 0.0f;
    bool known = false;
    for (auto mapper = mappers.rbegin(); mapper != mappers.rend(); ++mapper) {
        float answer = (*mapper)->GetValue(name);
        // A known value of 0 counts as an answer too, and so raises no warning.
        if (answer != InputMapper::UNKNOWN_VALUE) {
            value = answer;
            known = true;
        }
    }
    if (!known)
        DebugWarning("InputController: have no mapping for %s\n", name);
    return value;
}

bool InputController::StartMapping(const char* device)
{
    if (FirstMapperTakes(&InputMapper::StartMapping, device))
        return true;
    DebugWarning("InputController: could not start mapping for %s\n", device);
    return false;
}

bool InputController::StopMapping(const char* device)
{
    if (FirstMapperTakes(&InputMapper::StopMapping, device))
        return true;
    DebugWarning("InputController: could not stop mapping for %s\n", device);
    return false;
}

bool InputController::Exit()
{
    return false;
}

// The call through request is virtual, so it reaches each mapper's own StartMapping or
// StopMapping.
bool InputController::FirstMapperTakes(bool (InputMapper::*request)(const char*), const char* device)
{
    for (auto mapper = mappers.rbegin(); mapper != mappers.rend(); ++mapper) {
        if (((*mapper)->*request)(device))
            return true;
    }
    return false;
}
