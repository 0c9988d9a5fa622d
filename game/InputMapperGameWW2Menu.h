#pragma once

#include "engine/InputMapper.h"

// The menu's actions from the keyboard and the mouse: stepping with the arrow keys, choosing with the space
// bar or a click, the pointer, dragging with the left button and the quick-start word.
class InputMapperGameWW2Menu : public InputMapper
{
public:
    const char* GetClassName() const override { return "InputMapperGameWW2Menu"; }
    // The menu claims no device.
    bool StartMapping(const char* device) override;
    float GetValue(const char* name) override;
    bool StopMapping(const char* device) override;
};
