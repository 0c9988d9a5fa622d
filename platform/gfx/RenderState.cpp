/*
 * Keeps the current render states as plain numbers in one table indexed by state, without calling
 * the device. SetRenderState checks a value, stores it and counts real changes; the other
 * functions read, reset, copy or swap the table. The table fills itself with defaults on first
 * use. Floats and raster pointers share the slots through the StateOf, FloatOf and RasterOf
 * conversions.
 */
#include "platform/gfx/RenderState.h"

#include "platform/gfx/Engine.h"

#include <algorithm>
#include <cstring>

namespace gfx
{
namespace
{

StateValue states[RENDER_STATE_SLOTS];
bool statesReady = false;

// Both ends are allowed.
bool InRange(StateValue value, int low, int high)
{
    return value >= low && value <= high;
}

// Guards the array index: the state's number must be one of four named states or lie from
// TextureRaster up to the table's end. Others are refused by SetRenderState and read as 0.
bool IsKnown(RenderState state)
{
    int number = int(state);
    return number == int(RenderState::ZTest) || number == int(RenderState::ZWrite) ||
           number == int(RenderState::AlphaFunction) || number == int(RenderState::AlphaReference) ||
           (number >= int(RenderState::TextureRaster) && number < RENDER_STATE_SLOTS);
}

bool IsValid(RenderState state, StateValue value)
{
    switch (state) {
    case RenderState::ZTest:
    case RenderState::ZWrite:
    case RenderState::VertexAlpha:
    case RenderState::FogEnable:
        return InRange(value, 0, 1);
    case RenderState::AlphaFunction:
        return InRange(value, int(Compare::Never), int(Compare::Always));
    case RenderState::AlphaReference:
        return InRange(value, 0, 255);
    case RenderState::TextureAddress:
        return InRange(value, int(TextureAddress::Wrap), int(TextureAddress::Border));
    case RenderState::TextureFilter:
        return InRange(value, int(TextureFilter::Nearest), int(TextureFilter::LinearMipLinear));
    case RenderState::ShadeMode:
        return InRange(value, int(ShadeMode::Flat), int(ShadeMode::Gouraud));
    case RenderState::SourceBlend:
    case RenderState::DestBlend:
        return InRange(value, int(Blend::Zero), int(Blend::SourceAlphaSaturate));
    case RenderState::CullMode:
        return InRange(value, int(CullMode::None), int(CullMode::Front));
    case RenderState::FogType:
        return InRange(value, int(FogType::Linear), int(FogType::Exponential2));
    // States such as the texture raster, fog colour and fog density carry a pointer or packed
    // bits, which have no range to test.
    default:
        return true;
    }
}

// Relies on ResetRenderStates setting statesReady and not calling back here, which would recurse.
void EnsureReady()
{
    if (!statesReady) {
        ResetRenderStates();
    }
}

} // namespace

bool SetRenderState(RenderState state, StateValue value)
{
    if (!IsKnown(state) || !IsValid(state, value)) {
        return false;
    }
    EnsureReady();
    StateValue& slot = states[int(state)];
    // Setting the value already held succeeds but is not counted, so the counters show changes and
    // not calls.
    if (slot != value) {
        slot = value;
        // The texture's own states count apart, as a device counts its texture-stage states.
        bool textureStage = state == RenderState::TextureRaster || state == RenderState::TextureAddress ||
                            state == RenderState::TextureFilter;
        ++(textureStage ? Engine::Counters().textureStageStateChanges : Engine::Counters().renderStateChanges);
    }
    return true;
}

StateValue GetRenderState(RenderState state)
{
    EnsureReady();
    return IsKnown(state) ? states[int(state)] : 0;
}

void ResetRenderStates()
{
    // Slots without a default below start at 0. The reset counts no state changes.
    std::memset(states, 0, sizeof(states));
    states[int(RenderState::ZTest)] = 1;
    states[int(RenderState::ZWrite)] = 1;
    states[int(RenderState::AlphaFunction)] = int(Compare::Always);
    states[int(RenderState::AlphaReference)] = 0;
    states[int(RenderState::TextureRaster)] = 0;
    states[int(RenderState::TextureAddress)] = int(TextureAddress::Wrap);
    states[int(RenderState::TextureFilter)] = int(TextureFilter::Linear);
    states[int(RenderState::ShadeMode)] = int(ShadeMode::Gouraud);
    states[int(RenderState::SourceBlend)] = int(Blend::SourceAlpha);
    states[int(RenderState::DestBlend)] = int(Blend::InverseSourceAlpha);
    states[int(RenderState::VertexAlpha)] = 0;
    states[int(RenderState::CullMode)] = int(CullMode::None);
    states[int(RenderState::FogEnable)] = 0;
    states[int(RenderState::FogType)] = int(FogType::Linear);
    // Cast from unsigned, so the top bit is not taken for a sign when StateValue is wider than 32
    // bits.
    states[int(RenderState::FogColour)] = StateValue(0xff000000u);
    states[int(RenderState::FogDensity)] = StateOf(1.0f);
    statesReady = true;
}

RenderStates GetRenderStates()
{
    EnsureReady();
    RenderStates all;
    std::copy(states, states + RENDER_STATE_SLOTS, all.values);
    return all;
}

// Puts a saved set in force and hands back the one it replaces, so a second call with the same
// object restores the first. Values go in unchecked and uncounted.
void ExchangeRenderStates(RenderStates& other)
{
    EnsureReady();
    std::swap_ranges(states, states + RENDER_STATE_SLOTS, other.values);
}

// Keeps the float's bits, not its rounded value: 1.0 is stored as 0x3f800000, and FloatOf gets
// exactly 1.0 back.
StateValue StateOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return StateValue(bits);
}

// Stores the address alone; the table does not keep the raster alive.
StateValue StateOf(const Raster* raster)
{
    return reinterpret_cast<StateValue>(raster);
}

float FloatOf(StateValue value)
{
    // The float occupies the low 32 bits, so anything above them is dropped.
    uint32_t bits = uint32_t(value);
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

Raster* RasterOf(StateValue value)
{
    return reinterpret_cast<Raster*>(value);
}

} // namespace gfx
