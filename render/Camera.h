#pragma once

#include "engine/Object.h"

class Color;

namespace gfx
{
class Camera;
class Frame;
class Raster;
} // namespace gfx

// One kit camera with the frame-buffer raster, the depth raster and the frame it owns. Every operation
// on a camera that has not been created fails softly (false, 0).
class Camera : public Object
{
public:
    ~Camera() override;

    // frameDepth 0 takes the kit's default format, 16 the 5-6-5 format, 24 the 8-8-8 format (in a
    // 32-bit raster) and 32 the 8-8-8-8 format; each failing step is logged and undoes the ones before.
    virtual bool Create(int width, int height, bool withDepthRaster, bool renderToTexture, int frameDepth,
                        int depthRasterDepth);
    virtual bool Destroy();
    virtual gfx::Camera* GetRwCamera() { return camera; }
    virtual float GetWidth();
    virtual float GetHeight();
    // Flags: 1 the image, 2 the depth raster.
    virtual bool Clear(const Color& colour, int flags);
    virtual bool BeginUpdate();
    virtual bool EndUpdate();
    // The kit's view window is (x, y / aspect), so that the view keeps its proportions on any raster.
    virtual void SetViewWindow(float x, float y);
    virtual void SetClipPlanes(float nearClip, float farClip);
    // Resizes the rasters (their pixels are lost) and applies the view window again.
    virtual void SetRasterSize(int width, int height);
    virtual gfx::Raster* GetFrameRaster() { return frameRaster; }
    virtual gfx::Raster* GetDepthRaster() { return depthRaster; }
    virtual gfx::Frame* GetFrame() { return frame; }
    // Copies the frame's transform onto the camera's frame.
    virtual void CopyFrame(const gfx::Frame& source);
    virtual bool HasDepthRaster() { return depthRaster != nullptr; }

    float GetViewWindowX() const { return viewWindowX; }
    float GetViewWindowY() const { return viewWindowY; }
    float GetNearClip() const { return nearClip; }
    float GetFarClip() const { return farClip; }

private:
    void DestroyParts();

    gfx::Camera* camera = nullptr;
    gfx::Raster* frameRaster = nullptr;
    gfx::Raster* depthRaster = nullptr;
    gfx::Frame* frame = nullptr;
    float viewWindowX = 0.0f;
    float viewWindowY = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
};
