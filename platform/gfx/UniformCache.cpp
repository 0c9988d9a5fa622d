/*
 * Sends uniform values to the device only when they differ from the floats last sent to the same
 * location of the program in use. That record lives in the program itself, so it survives a switch
 * to another program and back. Use comes first: Locations and the setters work on the program it
 * stored.
 */
#include "platform/gfx/UniformCache.h"

#include "platform/gfx/ShaderVariants.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace gfx::UniformCache
{
namespace
{

// Floats per value, indexed by Kind, so the order must follow the enum: two MATRIX4 values compare
// as 16 * 2 = 32 floats.
const int FLOATS[] = {1, 2, 3, 4, 9, 16};

ShaderVariants::Program* current = nullptr;

// Whether the program in use holds other values for the uniform; remembers these ones.
bool Differs(int location, const float* values, size_t floats)
{
    if (location < 0) {
        return false;
    }
    // A location not set before holds an empty list, which equals no upload of one float or more,
    // so the first value goes through.
    if (current->values.size() <= size_t(location)) {
        current->values.resize(size_t(location) + 1);
    }
    std::vector<float>& last = current->values[size_t(location)];
    if (last.size() == floats && std::equal(last.begin(), last.end(), values)) {
        return false;
    }
    last.assign(values, values + floats);
    return true;
}

} // namespace

void Use(ShaderVariants::Program& program)
{
    glUseProgram(program.id);
    current = &program;
}

const ShaderVariants::Uniforms& Locations()
{
    return current->uniforms;
}

void SetValues(int location, Kind kind, const float* values, int count)
{
    if (!Differs(location, values, size_t(FLOATS[kind] * count))) {
        return;
    }
    switch (kind) {
    case FLOAT:
        glUniform1fv(location, count, values);
        break;
    case VECTOR2:
        glUniform2fv(location, count, values);
        break;
    case VECTOR3:
        glUniform3fv(location, count, values);
        break;
    case VECTOR4:
        glUniform4fv(location, count, values);
        break;
    case MATRIX3:
        glUniformMatrix3fv(location, count, GL_FALSE, values);
        break;
    case MATRIX4:
        glUniformMatrix4fv(location, count, GL_FALSE, values);
        break;
    }
}

void SetFloat(int location, float value)
{
    SetValues(location, FLOAT, &value, 1);
}

void SetVector(int location, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    SetValues(location, VECTOR3, values, 1);
}

void SetInt(int location, int value)
{
    const float asFloat = float(value);
    if (Differs(location, &asFloat, 1)) {
        glUniform1i(location, value);
    }
}

// Clears only the pointer; the values remembered in the programs stay.
void Forget()
{
    current = nullptr;
}

} // namespace gfx::UniformCache
