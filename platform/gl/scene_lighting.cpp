/*
 * Connects a SceneLighting value to the uniforms of one program. find() stores the locations once
 * the program is linked, and set() then writes to them, which needs that same program to be in
 * use.
 */
#include "platform/gl/scene_lighting.h"

#include <glm/gtc/type_ptr.hpp>

namespace mb::gl {

void SceneLightingUniforms::find(GLuint program) {
  // A name the program lacks, or whose uniform the linker removed, gives -1, and GL silently
  // ignores writes to that location.
  auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
  viewProjection_ = at("u_viewProjection");
  lightDirection_ = at("u_lightDirection");
  lightColor_ = at("u_lightColor");
  ambient_ = at("u_ambient");
  cameraPosition_ = at("u_cameraPosition");
  fog_ = at("u_fog");
  fogColor_ = at("u_fogColor");
}

void SceneLightingUniforms::set(const SceneLighting& lighting) const {
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(lighting.viewProjection));
  glUniform3fv(lightDirection_, 1, glm::value_ptr(lighting.lightDirection));
  glUniform3fv(lightColor_, 1, glm::value_ptr(lighting.lightColor));
  glUniform3fv(ambient_, 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(lighting.cameraPosition));
  glUniform3fv(fog_, 1, glm::value_ptr(lighting.fog));
  glUniform3fv(fogColor_, 1, glm::value_ptr(lighting.fogColor));
}

}  // namespace mb::gl
