/*
 * The constructor overload picks the type tag, and GetText casts the untyped pointer back by it,
 * so tag and pointer must always agree. Each call reads the live value, which therefore has to
 * outlive the entry.
 */
#include "editor/WatchEntry.h"

WatchEntry::WatchEntry(int group, const char* name, int* value) : group(group), name(name), value(value), type(INT) {}

WatchEntry::WatchEntry(int group, const char* name, float* value) : group(group), name(name), value(value), type(FLOAT)
{
}

WatchEntry::WatchEntry(int group, const char* name, bool* value) : group(group), name(name), value(value), type(BOOL) {}

String WatchEntry::GetText() const
{
    switch (type) {
    case INT:
        return FormatString("%s: %d", name.c_str(), *static_cast<const int*>(value));
    case FLOAT:
        // The plus flag prints the sign of positive values too: 1.5 gives "+1.500000".
        return FormatString("%s: %+f", name.c_str(), *static_cast<const float*>(value));
    case BOOL:
        return name + ": " + (*static_cast<const bool*>(value) ? "true" : "false");
    default:
        return name + ": UNKNOWN TYPE";
    }
}
