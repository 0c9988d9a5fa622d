/*
 * Keeps one replaceable function pointer; passing null to the setter brings back the 0 answer.
 */
#include "engine/CameraDistance.h"

namespace
{

CameraDistanceFunction cameraDistance = nullptr;

} // namespace

void SetCameraDistanceFunction(CameraDistanceFunction function)
{
    cameraDistance = function;
}

float GetDistanceToCamera(const Vector3& position)
{
    return cameraDistance ? cameraDistance(position) : 0.0f;
}
