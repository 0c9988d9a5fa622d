#pragma once

// Inside the kit: immediate 2D draws held back and drawn together. A software device pays a fixed cost for
// every draw, and a heads-up display makes many small ones with the same states, one after the other. Draws
// in a row with the same primitive and render states join one draw, in the order they came, so the picture
// is the same; whatever else draws, clears, reads or copies the frame, or changes or drops a texture, first
// has the held draws made.
namespace gfx::Renderer
{
struct Batch;
}

namespace gfx::HeldDraws
{

// Holds a screen-space batch of the running camera update, counted now; false for one that must be drawn at once
// (or fails when drawn), and while a recorder is shown the naive draws.
bool Hold(const Renderer::Batch& batch);
// Makes the draws held, with the render states they were given with.
void DrawAll();
// Drops them unmade: the device is going.
void Drop();

} // namespace gfx::HeldDraws
