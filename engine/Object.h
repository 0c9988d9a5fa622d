#pragma once

class Serializer;

// Base of everything with settings: the object lists its values once, and the same listing reads and
// writes settings files and savegames and builds the editor's dialogs.
class Object
{
public:
    virtual ~Object() = default;
    // Lists the object's values to the serializer under the given section name.
    virtual void Serialize(Serializer* /*serializer*/, const char* /*name*/) {}
    // The class's own name, which settings text writes before a child object ("class type:"); every class
    // that is listed as a child object names itself.
    virtual const char* GetClassName() const { return "Object"; }
};
