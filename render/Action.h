#pragma once

#include "engine/Object.h"

// A settings object that attaches to another object and changes it every time it is applied. Actions are
// created by class name through ActionFactory.
class Action : public Object
{
public:
    // Whether the action can work on the object.
    virtual bool Accepts(Object* object) = 0;
    // Takes the object as the target when it is accepted and leaves the action without one otherwise;
    // must come before Apply.
    virtual bool Attach(Object* object) = 0;
    virtual bool Apply() = 0;
};
