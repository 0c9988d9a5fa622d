/*
 * Culls a single atomic against the current camera before drawing it; without a camera nothing is
 * drawn.
 */
#include "elements/AtomicDrawing.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Camera.h"
#include "render/Camera.h"
#include "render/RenderWare.h"

void DrawAtomicInView(const gfx::Atomic* atomic)
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    gfx::Camera* rwCamera = camera ? camera->GetRwCamera() : nullptr;
    if (!rwCamera)
        return;
    gfx::Sphere sphere = atomic->GetWorldBoundingSphere();
    // A sphere that is only partly inside still counts as visible.
    if (rwCamera->TestSphere(sphere.centre, sphere.radius) != gfx::FrustumTest::Outside)
        atomic->Render();
}
