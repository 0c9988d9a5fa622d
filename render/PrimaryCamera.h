#pragma once

#include "render/Camera.h"

// The render window's camera: a frame buffer of the window's size with a depth raster, shown in the window.
class PrimaryCamera : public Camera
{
public:
    ~PrimaryCamera() override;

    // True even when the camera could not be made: the failure is in the log.
    bool Create(int width, int height, void* window);
    using Camera::Create; // an off-screen camera's, not hidden by the window's

    bool ShowRaster();

private:
    void* window = nullptr;
};
