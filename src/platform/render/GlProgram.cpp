#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace Nabtopia::Platform {

namespace {

// Reads a shader's or program's status; when false, frees the object and throws
// `failure` followed by the driver's log.
template <class GetStatus, class GetLog, class Delete>
void Require(GLuint id, GLenum status, GetStatus getStatus, GetLog getLog, Delete remove, const std::string& failure) {
    GLint ok = 0;
    getStatus(id, status, &ok);
    if (ok) return;
    char log[2048] = {};
    getLog(id, sizeof log, nullptr, log);
    remove(id);
    throw std::runtime_error(failure + log);
}

GLuint CompileShader(GLenum type, const std::string& source, const std::string& what) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    Require(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, what + " does not compile: ");
    return s;
}

}  // namespace

unsigned LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& what) {
    GLuint v = CompileShader(GL_VERTEX_SHADER, vertexSource, what);
    GLuint f = 0;
    try {
        f = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, what);
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // The program keeps what it needs; the stages go once it is linked.
    glDeleteShader(v);
    glDeleteShader(f);
    Require(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, what + " does not link: ");
    return program;
}

}  // namespace Nabtopia::Platform
