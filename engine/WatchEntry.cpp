/*
 * Formats a watched live value and reports whether its line changed. The type set by the
 * constructor picks the cast, and the value is read anew through the pointer, so it must still
 * exist at each Refresh.
 */
#include "engine/WatchEntry.h"

#include "engine/Vector3.h"

String WatchEntry::ValueText() const
{
    switch (type) {
    case INT:
        return FormatString("%d", *static_cast<const int*>(value));
    case FLOAT:
        return FormatString("%+f", *static_cast<const float*>(value));
    case DOUBLE:
        return FormatString("%+lf", *static_cast<const double*>(value));
    case TEXT:
        return *static_cast<const String*>(value);
    case BOOL:
        return *static_cast<const bool*>(value) ? "true" : "false";
    case VECTOR3: {
        const Vector3& v = *static_cast<const Vector3*>(value);
        return FormatString("x: %f y: %f z: %f", v.x, v.y, v.z);
    }
    }
    return "UNKNOWN TYPE";
}

bool WatchEntry::Refresh()
{
    // Compares text, not values: a float change too small for the printed digits is no change.
    String line = name + ": " + ValueText();
    if (line == lastText)
        return false;
    lastText = line;
    return true;
}
