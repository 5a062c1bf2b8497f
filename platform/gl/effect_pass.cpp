/*
 * Draws a list of effect triangles with one shader program, one upload and one draw call per valid
 * command. init() must succeed before draw(), since it builds the program and the vertex layout.
 * draw() sets what the whole list shares, then switches blending and texture for each command. It
 * turns depth writes back on and switches blending, depth test and culling off, so the caller must
 * set up again whatever it needs next.
 */
#include "platform/gl/effect_pass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/effects.h"
#include "platform/gl/gpu_resources.h"
#include "platform/gl/program.h"
#include "platform/gl/shaders.h"
#include "platform/render.h"

namespace mb::gl {

EffectPass::~EffectPass() {
  if (program_) glDeleteProgram(program_);
}

bool EffectPass::init() {
  program_ = buildProgram("effects", kEffectVertexShader, kEffectFragmentShader);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "u_viewProjection");
  texture_ = glGetUniformLocation(program_, "u_texture");
  cameraPosition_ = glGetUniformLocation(program_, "u_cameraPosition");
  fog_ = glGetUniformLocation(program_, "u_fog");
  fogColor_ = glGetUniformLocation(program_, "u_fogColor");
  additive_ = glGetUniformLocation(program_, "u_additive");
  geometry_.init(sizeof(EffectVertex), {{0, 3, offsetof(EffectVertex, position)},
                                        {1, 2, offsetof(EffectVertex, uv)},
                                        {2, 4, offsetof(EffectVertex, color)}});
  return true;
}

void EffectPass::draw(const EffectDrawList& list, const glm::mat4& viewProjection, const glm::vec3& eye,
                      const RenderSettings& settings, GpuResources& resources, FrameStats& stats) {
  if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(texture_, 0);
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(eye));
  glUniform3f(fog_, settings.fog ? 1.f : 0.f, settings.fogStartDistance, settings.fogEndDistance);
  glUniform3fv(fogColor_, 1, glm::value_ptr(settings.fogColor));
  glActiveTexture(GL_TEXTURE0);
  geometry_.upload(list.vertices.data(), list.vertices.size() * sizeof(EffectVertex), list.indices.data(),
                   list.indices.size());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Without depth writes effects do not hide one another, so overlapping ones blend in the order
  // of the commands.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (const EffectDrawCommand& cmd : list.commands) {
    // The sum is taken in 64 bits: in 32 bits, 4294967290 + 12 would wrap to 6 and pass the check.
    if (cmd.indexCount == 0 || uint64_t(cmd.firstIndex) + cmd.indexCount > list.indices.size()) continue;
    // Alpha blending has its own factors for the alpha channel so that coverage builds up: 0.5
    // over 0.5 leaves 0.75, where the colour factors would give 0.5.
    if (cmd.additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(additive_, cmd.additive ? 1.f : 0.f);
    glBindTexture(GL_TEXTURE_2D, resources.texture(cmd.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += cmd.indexCount / 3;
  }
  // glClear obeys the depth mask; left off, it would turn later depth clears into no-ops.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace mb::gl
