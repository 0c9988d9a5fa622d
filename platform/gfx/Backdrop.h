#pragma once

namespace gfx
{
class Camera;
namespace Renderer
{
struct Batch;
struct Mesh;
} // namespace Renderer
} // namespace gfx

// Inside the kit: a backdrop held back and drawn behind the frame. A sky drawn first without the depth test is
// shaded over the whole frame and then mostly covered; a software device pays for every one of those pixels.
// A mesh drawn without depth test or writes while the depth holds only its clear is held and drawn at the far plane
// where the depth still holds the clear once something else needs the frame as drawn: a draw that blends or does not
// both test and write depth, a clear, a copy, a read, a texture changed or dropped, the end of the camera's update.
// Each opaque draw that tests and writes depth covers the backdrop where it lands, as it would have drawn over it, and
// leaves the clear where it cuts a fragment out, so the picture is the same.
namespace gfx::Backdrop
{

// The camera's depth holds only its clear.
void DepthCleared(const Camera& camera);
// Holds the mesh, with the render states, lights, placement and ranges in use, when it is drawn as a backdrop;
// false otherwise, and while a recorder is shown the naive draws. Its vertices, runs and materials must still be
// there when it is drawn.
bool Hold(const Renderer::Mesh& mesh);
// Another draw comes: an opaque one that tests and writes depth leaves the backdrop held, any other has it drawn
// first.
void BeforeDraw(bool opaqueWithDepth);
// Draws what is held, behind what has been drawn since.
void DrawAll();
// Drops it undrawn: the device is going.
void Drop();
// Whether the device draws a backdrop now: at the far plane, only where the depth holds the clear.
bool IsDrawing();

} // namespace gfx::Backdrop
