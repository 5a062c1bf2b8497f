#pragma once
// The light and fog the scene's lit shaders share (their shade() function): what a camera's
// view is lit with, and the uniforms a program reads it from.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace mb::gl {

struct SceneLighting {
  glm::mat4 viewProjection{1.f};
  glm::vec3 lightDirection{0.f, -1.f, 0.f};
  glm::vec3 lightColor{0.f};
  glm::vec3 ambient{0.f};
  glm::vec3 cameraPosition{0.f};
  glm::vec3 fog{0.f};  // on (0 or 1), start distance, end distance
  glm::vec3 fogColor{0.f};
};

class SceneLightingUniforms {
 public:
  // Looks the uniforms up in `program` (linked, with the shared shading).
  void find(GLuint program);
  // Into the program in use; the view-projection too.
  void set(const SceneLighting& lighting) const;

 private:
  GLint viewProjection_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1, cameraPosition_ = -1,
        fog_ = -1, fogColor_ = -1;
};

}  // namespace mb::gl
