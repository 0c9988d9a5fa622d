#pragma once

#include "engine/RenderObject.h"

// A go-between through which the editor moves another object: attached to it, the proxy behaves like a
// placed render object and passes the moves on, drawing indicators for what it edits.
class PositionEditorProxy : public RenderObject
{
public:
    // Whether the object is of the kind this proxy edits.
    virtual bool Accepts(Object* object) = 0;
    virtual bool Attach(Object* object) = 0;
};
