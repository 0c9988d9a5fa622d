#pragma once

#include <cfloat>

class Serializer;

// Lists a float setting. A value read from settings text or the editor that is not a finite number between
// the bounds is reported as a warning and dropped: the setting keeps the value it had.
void SerializeCheckedFloat(Serializer* serializer, const char* name, float* value, float minimum,
                           float maximum = FLT_MAX);
