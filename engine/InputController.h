#pragma once

#include "engine/Singleton.h"

#include <vector>

class InputListener;
class InputMapper;

// Dispatches the frame's input to the listeners and answers named values from the mappers. Owns neither:
// each registrant removes itself before it is destroyed.
class InputController : public Singleton<InputController>
{
public:
    void RegisterInputListener(InputListener* listener);
    void UnregisterInputListener(InputListener* listener);
    // The first registered mapper outranks every later one.
    void RegisterInputMapper(InputMapper* mapper);
    void UnregisterInputMapper(InputMapper* mapper);

    // Calls the listeners, the first registered first, until one returns false.
    void Update(float dt);
    // The answer of the earliest registered mapper that knows the name; 0 when none does.
    float GetValue(const char* name);
    bool StartMapping(const char* device);
    bool StopMapping(const char* device);
    // Does nothing: the lists stay until the process ends.
    bool Exit();

private:
    // Asks the mappers, the last registered first, until one takes the device.
    bool FirstMapperTakes(bool (InputMapper::*request)(const char*), const char* device);

    // In registration order: the first registered at the front.
    std::vector<InputListener*> listeners;
    std::vector<InputMapper*> mappers;
};
