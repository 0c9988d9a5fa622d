#pragma once

#include "engine/Object.h"

// A source of named input values and the owner of the devices it can claim.
class InputMapper : public Object
{
public:
    // What GetValue answers for a name this mapper does not know.
    static constexpr float UNKNOWN_VALUE = -999999.0f;

    // True when this mapper took the device.
    virtual bool StartMapping(const char* device) = 0;
    // The value of the name, or UNKNOWN_VALUE.
    virtual float GetValue(const char* name) = 0;
    // True when this mapper released the device.
    virtual bool StopMapping(const char* device) = 0;
};
