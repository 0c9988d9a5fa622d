#pragma once

#include "engine/String.h"

// One watched value: a name, a pointer to the live value and the index of its group in the watches window.
class WatchEntry
{
public:
    enum Type { INT = 0, FLOAT = 1, DOUBLE = 2, TEXT = 3, BOOL = 4, VECTOR3 = 5 };

    WatchEntry(int group, const char* name, int* value);
    WatchEntry(int group, const char* name, float* value);
    WatchEntry(int group, const char* name, bool* value);

    // The name, ": " and the current value.
    String GetText() const;
    int GetGroup() const { return group; }
    const String& GetName() const { return name; }
    const void* GetValue() const { return value; }
    Type GetType() const { return type; }

private:
    int group;
    String name;
    const void* value;
    Type type;
};
