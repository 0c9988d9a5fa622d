#pragma once

class Vector3;

// How far a point lies from the current camera. The renderer installs its answer when it has a camera;
// until then every point is at distance 0.
using CameraDistanceFunction = float (*)(const Vector3& position);
void SetCameraDistanceFunction(CameraDistanceFunction function);
float GetDistanceToCamera(const Vector3& position);
