/*
 * Measures the camera distance from the position field itself, not through the virtual
 * GetPosition.
 */
#include "engine/RenderObject.h"

#include "engine/CameraDistance.h"

float RenderObject::GetCameraDistance()
{
    return GetDistanceToCamera(position);
}
