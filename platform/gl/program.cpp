/*
 * Turns shader sources into linked GL programs and reports failures through the log.
 * buildProgram() compiles the vertex stage, then the fragment stage, then links, stopping at the
 * first step that fails and releasing what it made. A program it returns belongs to the caller;
 * buildAllWithHeader() uses it as a trial run, deleting each program once it has built.
 */
#include "platform/gl/program.h"

#include <string>

#include "platform/gl/shaders.h"
#include "platform/log.h"

namespace mb::gl {

namespace {

// The first line of a compiler or linker log: drivers repeat themselves after it.
std::string firstLine(std::string text) {
  const size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text.empty() ? "no reason given" : text;
}

GLuint compile(const char* program, GLenum stage, const char* header, const char* body) {
  // The header goes in as the first of two strings because GLSL wants its #version line ahead of
  // any other code.
  const GLuint shader = glCreateShader(stage);
  const char* sources[] = {header, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A driver may report a log length of 0; one byte is still allocated, which leaves a valid empty
  // string. Passing c_str() on to firstLine() drops the trailing zero bytes, so an empty log
  // really is empty there and gives "no reason given".
  std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, info.data());
  log::errorf("The {} shader of '{}' does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
              program, firstLine(info.c_str()));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint buildProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
  return buildProgram(name, vertexBody, fragmentBody, kShaderHeader);
}

GLuint buildProgram(const char* name, const char* vertexBody, const char* fragmentBody, const char* header) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, header, vertexBody);
  // The fragment stage is skipped when the vertex stage failed, which keeps it to one log line per
  // program.
  const GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, header, fragmentBody) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go away with the program, so this is
  // right whether or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, info.data());
  log::errorf("The shader program '{}' does not link: {}", name, firstLine(info.c_str()));
  glDeleteProgram(program);
  return 0;
}

bool buildAllWithHeader(const char* header, std::string& error) {
  struct Program {
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  const Program programs[] = {{"scene", kSceneVertexShader, kSceneFragmentShader},
                              {"skin", kSkinVertexShader, kSkinFragmentShader},
                              {"effects", kEffectVertexShader, kEffectFragmentShader},
                              {"interface", kUiVertexShader, kUiFragmentShader}};
  for (const Program& p : programs) {
    const GLuint program = buildProgram(p.name, p.vertex, p.fragment, header);
    if (!program) {
      error = std::string("the ") + p.name + " program does not build";
      return false;
    }
    glDeleteProgram(program);
  }
  return true;
}

}  // namespace mb::gl
