#pragma once

namespace gfx::ShaderVariants
{
struct Program;
struct Uniforms;
} // namespace gfx::ShaderVariants

// Inside the kit: the uniforms of the program in use, given only where they change. A program keeps its values
// from draw to draw, and every upload costs the device a new copy of the program's constants.
namespace gfx::UniformCache
{

enum Kind { FLOAT, VECTOR2, VECTOR3, VECTOR4, MATRIX3, MATRIX4 };

// Puts the program in use.
void Use(ShaderVariants::Program& program);
// Its uniforms' locations.
const ShaderVariants::Uniforms& Locations();
// Count values of the kind for the uniform of the program in use; nothing for location -1.
void SetValues(int location, Kind kind, const float* values, int count);
void SetFloat(int location, float value);
void SetVector(int location, float x, float y, float z);
void SetInt(int location, int value);
// No program is in use any longer: the device is going.
void Forget();

} // namespace gfx::UniformCache
