#pragma once
// Compiling and linking the renderer's shader programs.
#include <epoxy/gl.h>

namespace mb::gl {

// The linked program, or 0 after one log line naming the program and the compiler's first
// complaint.
GLuint buildProgram(const char* name, const char* vertexBody, const char* fragmentBody);
GLuint buildProgram(const char* name, const char* vertexBody, const char* fragmentBody, const char* header);

}  // namespace mb::gl
