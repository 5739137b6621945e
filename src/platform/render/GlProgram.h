#pragma once
// Builds a GLSL program on the current OpenGL context, for the renderer and the overlays.

#include <string>

namespace Nabtopia::Platform {

// Compiles both stages and links them; the program name, owned by the caller. Throws
// std::runtime_error "<what> does not compile: <log>" (or "does not link") and leaves
// no shader or program behind.
unsigned LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& what);

}  // namespace Nabtopia::Platform
