#pragma once

#include <cstdint>

namespace gfx
{

class Raster;

// The render states that every draw applies. The z-test, z-write and alpha-test numbers are fixed by
// stored data; the others are the kit's own.
enum class RenderState {
    ZTest = 6,
    ZWrite = 8,
    AlphaFunction = 29,
    AlphaReference = 30,
    TextureRaster = 40,
    TextureAddress,
    TextureFilter,
    ShadeMode,
    SourceBlend,
    DestBlend,
    VertexAlpha,
    CullMode,
    FogEnable,
    FogType,
    FogColour,
    FogDensity,
};

// Blend factors, stored in settings as code - 1.
enum class Blend {
    Zero = 1,
    One,
    SourceColour,
    InverseSourceColour,
    SourceAlpha,
    InverseSourceAlpha,
    DestAlpha,
    InverseDestAlpha,
    DestColour,
    InverseDestColour,
    SourceAlphaSaturate,
};

enum class Compare { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class ShadeMode { Flat = 1, Gouraud };
enum class CullMode { None = 1, Back, Front };
enum class TextureAddress { Wrap = 1, Mirror, Clamp, Border };
enum class TextureFilter { Nearest = 1, Linear, MipNearest, MipLinear, LinearMipNearest, LinearMipLinear };
enum class FogType { Linear = 1, Exponential, Exponential2 };

// A state's value: a number, an enum value, a packed ARGB colour, a raster pointer or (fog density) the
// bits of a float; the helpers below convert.
using StateValue = std::intptr_t;

constexpr int RENDER_STATE_SLOTS = int(RenderState::FogDensity) + 1;

// Every state at once.
struct RenderStates {
    StateValue values[RENDER_STATE_SLOTS] = {};
    bool operator==(const RenderStates&) const = default;
};

// Unknown states and values outside a state's range fail and change nothing.
bool SetRenderState(RenderState state, StateValue value);
StateValue GetRenderState(RenderState state);
// Every state back to its default: no raster, Gouraud, source alpha / inverse source alpha, vertex
// alpha off, wrap, linear, z test and z write on, no culling, fog off (linear, density 1, black),
// alpha test always with reference 0.
void ResetRenderStates();
RenderStates GetRenderStates();
// Puts the states in use and these ones in each other's place, uncounted: a draw held back is made later
// with the states it was given with, and the states in use then come back after it.
void ExchangeRenderStates(RenderStates& other);

StateValue StateOf(float value);
StateValue StateOf(const Raster* raster);
float FloatOf(StateValue value);
Raster* RasterOf(StateValue value);

} // namespace gfx
