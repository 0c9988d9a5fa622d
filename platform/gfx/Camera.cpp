/*
 * Binds a camera's colour and depth rasters for OpenGL, derives the clip distances, matrices and
 * rays of its view, and presents the finished image in the window. An update runs from BeginUpdate
 * to EndUpdate, which set and clear one shared current-camera pointer; ReleaseTarget reads that
 * pointer to decide whether to return to the window's framebuffer. Clear, BeginUpdate and
 * BindForDrawing all go through BindTarget. The occlusion buffer, made on demand, is tied to the
 * contents of the depth raster, so clearing or replacing that raster here resets it too.
 */
#include "platform/gfx/Camera.h"

#include "platform/gfx/Backdrop.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/OcclusionBuffer.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RasterCopy.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/World.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace gfx
{
namespace
{

// Null outside an update. The pointer does not own the camera, so the destructor has to clear it.
Camera* currentCamera = nullptr;

// GetDrawFarClip doubles the near distance, so a floor above zero also keeps the two planes apart:
// near 0 and far 0 become 0.001 and 0.002.
constexpr float MIN_NEAR_CLIP = 0.001f;

} // namespace

Camera::Camera() = default;

Camera::~Camera()
{
    if (currentCamera == this) {
        currentCamera = nullptr;
    }
    if (world) {
        world->RemoveCamera(this);
    }
}

bool Camera::BindTarget(bool drawing) const
{
    if (!frameBuffer || frameBuffer->GetType() == RasterType::ZBuffer) {
        LogError("camera: no frame-buffer raster");
        return false;
    }
    // The depth attachment belongs to the framebuffer, not to the camera, so it is compared again
    // on each bind: another camera may have used the same raster with a different depth raster.
    glBindFramebuffer(GL_FRAMEBUFFER, drawing ? frameBuffer->GetFramebufferToDraw() : frameBuffer->GetFramebuffer());
    // Attaching invalidates the framebuffer's derived state even when nothing changes, so it happens
    // only when the depth raster differs from the one attached.
    GLuint depth = zBuffer ? zBuffer->GetRenderbuffer() : 0;
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &attached);
    if (GLuint(attached) != depth) {
        // A depth name of 0 detaches the old depth raster when this camera has none.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (!drawing && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogError("camera: the device cannot draw into this raster");
        return false;
    }
    PixelRect rect = frameBuffer->GetRect();
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear; the scissor box does, and so keeps a clear inside the
    // raster's rectangle.
    glScissor(rect.x, rect.y, rect.width, rect.height);
    return true;
}

bool Camera::Clear(const Rgba& colour, int flags)
{
    if (!BindTarget(false)) {
        return false;
    }
    GLbitfield mask = 0;
    if (flags & CLEAR_IMAGE) {
        // The colour mask limits glClear as well, so every channel is opened first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & CLEAR_DEPTH) && zBuffer) {
        // Depth writes may be off by render state; a clear must still reach the depth raster.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
        // The known occluders describe depth values that this clear is about to erase.
        ForgetOccluders();
        Backdrop::DepthCleared(*this);
    }
    glClear(mask);
    ReleaseTarget();
    return true;
}

// On failure the current camera stays as it was. Starting an update on a second camera replaces
// the first, whose EndUpdate then returns false.
bool Camera::BeginUpdate()
{
    if (!BindTarget(false)) {
        return false;
    }
    currentCamera = this;
    return true;
}

bool Camera::EndUpdate()
{
    if (currentCamera != this) {
        return false;
    }
    // Held draws are flushed while this camera is still current. The pointer is cleared next
    // because ReleaseTarget unbinds only when this camera is no longer current.
    Renderer::FlushHeldDraws();
    currentCamera = nullptr;
    ReleaseTarget();
    return true;
}

bool Camera::BindForDrawing() const
{
    return BindTarget(true);
}

void Camera::ReleaseTarget() const
{
    // Outside an update the window's own framebuffer stays bound, for whoever paints the window.
    if (currentCamera != this) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

Camera* Camera::GetCurrent()
{
    return currentCamera;
}

void Camera::SetViewWindow(float x, float y)
{
    viewX = x;
    viewY = y;
}

void Camera::SetZBuffer(Raster* raster)
{
    zBuffer = raster;
    ForgetOccluders();
}

// The buffer is created on first use and begun again only when it is not ready for this camera.
// The camera keeps ownership of the returned pointer.
OcclusionBuffer* Camera::GetOcclusionTarget()
{
    bool occludes = zBuffer && GetRenderState(RenderState::ZTest) && GetRenderState(RenderState::ZWrite) &&
                    GetRenderState(RenderState::AlphaFunction) == int(Compare::Always) &&
                    GetRenderState(RenderState::CullMode) == int(CullMode::None);
    if (!occludes) {
        return nullptr;
    }
    if (!occlusion) {
        occlusion = std::make_unique<OcclusionBuffer>();
    }
    if (!occlusion->IsReadyFor(*this)) {
        occlusion->Begin(*this);
    }
    return occlusion.get();
}

// Only the depth test matters here, not depth writes: a draw that leaves the depth raster alone
// can still be hidden.
bool Camera::IsHidden(const Vector& minimum, const Vector& maximum) const
{
    return zBuffer && occlusion && GetRenderState(RenderState::ZTest) && occlusion->Hides(*this, minimum, maximum);
}

void Camera::ForgetOccluders()
{
    if (occlusion) {
        occlusion->Reset();
    }
}

float Camera::GetDrawNearClip() const
{
    return std::max(nearClip, MIN_NEAR_CLIP);
}

float Camera::GetDrawFarClip() const
{
    float nearest = GetDrawNearClip();
    return farClip > nearest ? farClip : nearest * 2.0f;
}

Matrix Camera::GetWorldToCamera() const
{
    return frame ? frame->GetWorld().Inverse() : Matrix();
}

// Each plane distance is compared with the radius. With a view window of 1 and a sphere of radius
// 1 at camera-space (7, 0, 5), one side gives (5 - 7) / 1.414 = -1.41, below -1, so it is Outside;
// at x = 5 the distance is 0, so it is Boundary. A sphere just off a corner may still count as
// Boundary.
FrustumTest Camera::TestSphere(const Vector& centre, float radius) const
{
    Vector c = GetWorldToCamera().TransformPoint(centre);
    float sideX = std::sqrt(1.0f + viewX * viewX);
    float sideY = std::sqrt(1.0f + viewY * viewY);
    // Signed distances inside each plane: near, far, the two sides and top and bottom.
    float distances[] = {c.z - GetDrawNearClip(),     GetDrawFarClip() - c.z,      (viewX * c.z - c.x) / sideX,
                         (viewX * c.z + c.x) / sideX, (viewY * c.z - c.y) / sideY, (viewY * c.z + c.y) / sideY};
    FrustumTest result = FrustumTest::Inside;
    for (float distance : distances) {
        if (distance < -radius) {
            return FrustumTest::Outside;
        }
        if (distance < radius) {
            result = FrustumTest::Boundary;
        }
    }
    return result;
}

Matrix Camera::GetViewMatrix() const
{
    Matrix toScreen;
    // The signs are negative because camera x points left and y up, while screen fractions grow
    // right and down. With viewX 1, a point at x = 1, z = 2 gives -0.5 + 1 = 0.5, and 0.5 / 2 =
    // 0.25 of the width. Neither half extent may be zero.
    toScreen.right = {-0.5f / viewX, 0.0f, 0.0f};
    toScreen.up = {0.0f, -0.5f / viewY, 0.0f};
    toScreen.at = {0.5f, 0.5f, 1.0f};
    return GetWorldToCamera() * toScreen;
}

bool Camera::GetPixelRay(float pixelX, float pixelY, Vector& start, Vector& end) const
{
    if (!frameBuffer || !frame) {
        return false;
    }
    float fx = pixelX / float(frameBuffer->GetWidth());
    float fy = pixelY / float(frameBuffer->GetHeight());
    // The direction has z = 1, so multiplying it by a clip distance lands exactly on that plane.
    // Pixel 160 of 640 gives fx 0.25 and x = 0.5 * viewX, left of centre.
    Vector direction = {(1.0f - 2.0f * fx) * viewX, (1.0f - 2.0f * fy) * viewY, 1.0f};
    const Matrix& world = frame->GetWorld();
    start = world.TransformPoint(direction * GetDrawNearClip());
    end = world.TransformPoint(direction * GetDrawFarClip());
    return true;
}

bool Camera::ShowRaster(WindowHandle, int)
{
    if (!frameBuffer || frameBuffer->GetType() == RasterType::ZBuffer || !Device::IsOpen()) {
        return false;
    }
    int drawableWidth, drawableHeight;
    Device::GetDrawableSize(drawableWidth, drawableHeight);
    PixelRect area = Device::GetPresentArea();
    PixelRect source = frameBuffer->GetRect();
    // The smaller ratio fits both sides: 640x480 in a 1280x720 area scales by 1.5 to 960x720, with
    // left 160 and bottom 0.
    float scale = std::min(float(area.width) / source.width, float(area.height) / source.height);
    int width = int(source.width * scale);
    int height = int(source.height * scale);
    int left = area.x + (area.width - width) / 2;
    int bottom = drawableHeight - (area.y + (area.height + height) / 2);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only the bars beside a frame that does not fill the window need the clear: the copy writes every pixel
    // of its own area.
    if (left > 0 || bottom > 0 || left + width < drawableWidth || bottom + height < drawableHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Rasters keep row 0 at the top; the window's row 0 is at the bottom.
    RasterCopy::Copy(*frameBuffer, {left, bottom, width, height}, true);
    Device::SwapBuffers();
    Engine::Counters() = Metrics();
    return true;
}

} // namespace gfx
