#pragma once

// Inside the kit: the one way its shader programs are built.
namespace gfx::Shader
{

// A program of the two texts; 0 (and a log line starting with what) when either does not compile or they do not
// link.
unsigned Link(const char* vertexSource, const char* fragmentSource, const char* what);

} // namespace gfx::Shader
