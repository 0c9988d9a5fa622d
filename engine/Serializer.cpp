/*
 * Passes the components through a temporary Vector3 and copies them back, so values changed by a
 * reading implementation reach the caller.
 */
#include "engine/Serializer.h"

#include "engine/HavokVector4.h"
#include "engine/Vector3.h"

void Serializer::Value(const char* name, HavokVector4* value)
{
    Vector3 vector(value->x, value->y, value->z);
    Value(name, &vector);
    *value = {vector.x, vector.y, vector.z, 0.0f};
}
