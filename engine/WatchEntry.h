#pragma once

#include "engine/String.h"

class Vector3;

// One watched value: its group, its name, the pointer to the live value and the line as it was last made.
class WatchEntry
{
public:
    enum Type { INT = 0, FLOAT = 1, DOUBLE = 2, TEXT = 3, BOOL = 4, VECTOR3 = 5 };

    WatchEntry(int group, const char* name, int* value) : WatchEntry(group, name, value, INT) {}
    WatchEntry(int group, const char* name, float* value) : WatchEntry(group, name, value, FLOAT) {}
    WatchEntry(int group, const char* name, double* value) : WatchEntry(group, name, value, DOUBLE) {}
    WatchEntry(int group, const char* name, String* value) : WatchEntry(group, name, value, TEXT) {}
    WatchEntry(int group, const char* name, bool* value) : WatchEntry(group, name, value, BOOL) {}
    WatchEntry(int group, const char* name, Vector3* value) : WatchEntry(group, name, value, VECTOR3) {}

    // Makes the line, the name, ": " and the value; false when it is the line made last time.
    bool Refresh();
    // The line made last, empty before the first refresh.
    const String& GetText() const { return lastText; }
    int GetGroup() const { return group; }
    const String& GetName() const { return name; }
    const void* GetValue() const { return value; }
    Type GetType() const { return type; }

private:
    WatchEntry(int group, const char* name, const void* value, Type type)
        : group(group), name(name), value(value), type(type)
    {
    }
    String ValueText() const;

    int group;
    String name;
    String lastText;
    const void* value;
    Type type;
};
