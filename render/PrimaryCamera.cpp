/*
 * Remembers the window at creation, because showing the finished frame needs it again.
 */
#include "render/PrimaryCamera.h"

#include "platform/gfx/Camera.h"

PrimaryCamera::~PrimaryCamera() = default;

bool PrimaryCamera::Create(int width, int height, void* newWindow)
{
    window = newWindow;
    Camera::Create(width, height, true, false, 0, 0);
    return true;
}

bool PrimaryCamera::ShowRaster()
{
    gfx::Camera* camera = GetRwCamera();
    // Without a camera this gives false.
    return camera && camera->ShowRaster(window, 0);
}
