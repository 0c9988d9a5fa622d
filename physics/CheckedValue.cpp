/*
 * Writes a setting as it stands, but reads it through a range check.
 */
#include "physics/CheckedValue.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"

#include <cmath>

void SerializeCheckedFloat(Serializer* serializer, const char* name, float* value, float minimum, float maximum)
{
    if (serializer->IsWriting()) {
        serializer->Value(name, value);
        return;
    }
    // Starts from the current value and reads into a copy, so a rejected number never touches the
    // setting.
    float read = *value;
    serializer->Value(name, &read);
    if (std::isfinite(read) && read >= minimum && read <= maximum) {
        *value = read;
        return;
    }
    DebugWarning("setting <%s> value %f is not valid, keeping %f\n", name, read, *value);
}
