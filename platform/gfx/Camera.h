#pragma once

#include "platform/gfx/Engine.h"
#include "platform/gfx/Matrix.h"

#include <memory>

namespace gfx
{

class Frame;
class OcclusionBuffer;
class Raster;
class World;

constexpr int CLEAR_IMAGE = 1;
constexpr int CLEAR_DEPTH = 2;

enum class FrustumTest { Outside, Boundary, Inside };

// A camera draws into its frame-buffer raster (and depth raster) as seen from its frame. It looks
// along the frame's at vector with up towards the top of the view; the frame's right vector points to
// the left of the view, so that right, up and at form a right-handed basis. The view window is the
// half extent of the view at unit distance. The camera does not own its rasters or its frame.
class Camera
{
public:
    Camera();
    // Ends a running update and leaves its world.
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void SetFrameBuffer(Raster* raster) { frameBuffer = raster; }
    Raster* GetFrameBuffer() const { return frameBuffer; }
    void SetZBuffer(Raster* raster);
    void SetFrame(Frame* cameraFrame) { frame = cameraFrame; }
    Frame* GetFrame() const { return frame; }

    // Clears the image (CLEAR_IMAGE) and/or the depth raster (CLEAR_DEPTH); allowed inside an update.
    bool Clear(const Rgba& colour, int flags);
    // Between the two, immediate-mode drawing goes to this camera.
    bool BeginUpdate();
    bool EndUpdate();
    static Camera* GetCurrent();

    void SetViewWindow(float x, float y);
    float GetViewWindowX() const { return viewX; }
    float GetViewWindowY() const { return viewY; }
    // Stored as given; drawing keeps near at 0.001 or more and far beyond near.
    void SetNearClip(float distance) { nearClip = distance; }
    void SetFarClip(float distance) { farClip = distance; }
    float GetNearClip() const { return nearClip; }
    float GetFarClip() const { return farClip; }
    // Where linear fog starts; it is complete at the far clip.
    void SetFogDistance(float distance) { fogDistance = distance; }
    float GetFogDistance() const { return fogDistance; }

    FrustumTest TestSphere(const Vector& centre, float radius) const;
    // Maps a world point to (x, y, z) with x / z and y / z the screen fractions, (0, 0) at the top-left
    // and (1, 1) at the bottom-right, and z the distance along the view direction.
    Matrix GetViewMatrix() const;
    // The ray through a pixel of the frame buffer, from the near to the far clip plane, in world space.
    bool GetPixelRay(float pixelX, float pixelY, Vector& start, Vector& end) const;
    // Presents the frame buffer in the window, scaled to fit with black bars, and ends the frame's
    // metrics. Flags are reserved (0).
    bool ShowRaster(WindowHandle window, int flags);

    // The world the camera is in (World::AddCamera), or null.
    World* GetWorld() const { return world; }

    // Inside the kit: world to camera space (x along right, y along up, z along at).
    Matrix GetWorldToCamera() const;
    float GetDrawNearClip() const;
    float GetDrawFarClip() const;
    bool BindForDrawing() const;
    // Where the surfaces drawn now may hide what lies behind them: null without a depth raster, or when the
    // render states let the device draw them with holes, with faces culled or without depth writes, or while a
    // recorder is shown the naive draws.
    OcclusionBuffer* GetOcclusionTarget();
    // Whether the world-space box lies wholly behind surfaces drawn since the depth raster was cleared, for
    // a draw with the render states as they stand.
    bool IsHidden(const Vector& minimum, const Vector& maximum) const;
    // The depth raster no longer holds what the occlusion buffer knows of it.
    void ForgetOccluders();

private:
    friend class World;

    // Binds the frame buffer and depth rasters; for work other than a draw the draws held are made first and the
    // framebuffer is checked.
    bool BindTarget(bool drawing) const;
    void ReleaseTarget() const;

    Raster* frameBuffer = nullptr;
    Raster* zBuffer = nullptr;
    Frame* frame = nullptr;
    World* world = nullptr;
    std::unique_ptr<OcclusionBuffer> occlusion;
    float viewX = 1.0f;
    float viewY = 1.0f;
    float nearClip = 0.05f;
    float farClip = 10.0f;
    float fogDistance = 5.0f;
};

} // namespace gfx
