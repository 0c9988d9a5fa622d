/*
 * Compiles a vertex and a fragment text and links them into one GL program, returned by its GL
 * name. Link runs Compile once per stage and gives 0 as soon as a stage or the link itself fails,
 * after deleting what was made so far. On success the caller has only the program to delete.
 */
#include "platform/gfx/Shader.h"

#include "platform/gfx/Log.h"

#include <epoxy/gl.h>

namespace gfx::Shader
{
namespace
{

// 0 (and a log line) when it does not compile.
GLuint Compile(GLenum kind, const char* source, const char* what)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LogError("%s does not compile: %s", what, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned Link(const char* vertexSource, const char* fragmentSource, const char* what)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, what);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
    if (!vertex || !fragment) {
        // GL ignores a shader name of 0, so the stage that did compile is freed without asking
        // which.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here; it goes away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        LogError("%s does not link", what);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace gfx::Shader
