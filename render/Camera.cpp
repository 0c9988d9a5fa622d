/*
 * Bundles a kit camera with the rasters it draws into and the frame that places it, and owns all
 * four. Create builds the rasters first and the camera last, so a non-null camera marks a complete
 * set, and Destroy relies on that. The view window and clip planes are also stored here, so they
 * can be read back and the window applied again after a resize.
 */
#include "render/Camera.h"

#include "engine/Color.h"
#include "engine/Debug.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Raster.h"
#include "render/PackedColor.h"


Camera::~Camera()
{
    Destroy();
}

bool Camera::Create(int width, int height, bool withDepthRaster, bool renderToTexture, int frameDepth,
                    int depthRasterDepth)
{
    // Creating again replaces the old set, so pointers from the getters are stale afterwards.
    Destroy();
    gfx::RasterFormat format = gfx::RasterFormat::Default;
    int depth = frameDepth;
    switch (frameDepth) {
    case 0:
        break;
    case 16:
        format = gfx::RasterFormat::Rgb565;
        break;
    case 24:
        format = gfx::RasterFormat::Rgb888;
        depth = 32;
        break;
    case 32:
        format = gfx::RasterFormat::Rgba8888;
        break;
    // Any other depth, such as 8, is logged and then tried with the default format.
    default:
        DebugError("Camera::Create wrong frameDepth: %d\n", frameDepth);
        break;
    }
    gfx::RasterType type = renderToTexture ? gfx::RasterType::CameraTexture : gfx::RasterType::Camera;
    frameRaster = gfx::Raster::Create(width, height, depth, type, format);
    if (!frameRaster) {
        DebugError("Camera::Create: Error, can't create the frame-raster!\n");
        return false;
    }
    if (withDepthRaster) {
        depthRaster = gfx::Raster::Create(width, height, depthRasterDepth, gfx::RasterType::ZBuffer);
        if (!depthRaster) {
            DebugError("Camera::Create: Error, can't create the z-raster!\n");
            // Destroy would do nothing here because the camera is still null, so the parts are
            // released directly.
            DestroyParts();
            return false;
        }
    }
    frame = new gfx::Frame();
    camera = new gfx::Camera();
    camera->SetFrameBuffer(frameRaster);
    // Without a depth raster this passes null.
    camera->SetZBuffer(depthRaster);
    camera->SetFrame(frame);
    return true;
}

bool Camera::Destroy()
{
    // The camera goes first because it refers to the rasters and the frame.
    if (camera) {
        delete camera;
        camera = nullptr;
        DestroyParts();
    }
    return true;
}

void Camera::DestroyParts()
{
    delete frameRaster;
    frameRaster = nullptr;
    delete depthRaster;
    depthRaster = nullptr;
    delete frame;
    frame = nullptr;
}

float Camera::GetWidth()
{
    return frameRaster ? float(frameRaster->GetWidth()) : 0.0f;
}

float Camera::GetHeight()
{
    return frameRaster ? float(frameRaster->GetHeight()) : 0.0f;
}

bool Camera::Clear(const Color& colour, int flags)
{
    if (!camera) {
        return false;
    }
    return camera->Clear(ToRgba(colour), flags);
}

bool Camera::BeginUpdate()
{
    return camera && camera->BeginUpdate();
}

bool Camera::EndUpdate()
{
    return camera && camera->EndUpdate();
}

void Camera::SetViewWindow(float x, float y)
{
    viewWindowX = x;
    viewWindowY = y;
    float width = GetWidth();
    float height = GetHeight();
    // With x and y both 0.5 on a 640 by 480 raster, the aspect is 1.33 and the kit gets (0.5,
    // 0.375). A zero width or height, as before Create, counts as aspect 1 and avoids dividing by
    // zero.
    float aspect = width != 0.0f && height != 0.0f ? width / height : 1.0f;
    if (camera) {
        camera->SetViewWindow(x, y / aspect);
    }
}

// Without a camera the values are only stored. Create does not pass them on, so they have to be
// set again after it.
void Camera::SetClipPlanes(float newNear, float newFar)
{
    nearClip = newNear;
    farClip = newFar;
    if (camera) {
        camera->SetNearClip(newNear);
        camera->SetFarClip(newFar);
    }
}

void Camera::SetRasterSize(int width, int height)
{
    if (frameRaster) {
        frameRaster->Resize(width, height);
    }
    if (depthRaster) {
        depthRaster->Resize(width, height);
    }
    // The aspect may have changed: going from 640 by 480 to 640 by 320 turns a kit height of 0.375
    // into 0.25.
    SetViewWindow(viewWindowX, viewWindowY);
}

void Camera::CopyFrame(const gfx::Frame& source)
{
    if (frame) {
        frame->GetModelling() = source.GetModelling();
    }
}
