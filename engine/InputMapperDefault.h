#pragma once

#include "engine/InputMapper.h"

// The first mapper registered: publishes the frame's mouse and keyboard state under fixed channel names
// and claims the device "mouse".
class InputMapperDefault : public InputMapper
{
public:
    // "mouse" captures the mouse; other devices are not handled.
    bool StartMapping(const char* device) override;
    // The "mouse ..." channels, "key event %d" (pressed this frame) and "key pressed %d" (held).
    float GetValue(const char* name) override;
    bool StopMapping(const char* device) override;
};
