#pragma once
// Draws a camera's effect triangles after its opaque and transparent batches: depth-tested
// against the scene but not writing depth, alpha-blended or additive per command, fogged.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "platform/gl/stream_geometry.h"

namespace mb {
struct EffectDrawList;
struct FrameStats;
struct RenderSettings;
}  // namespace mb

namespace mb::gl {

class GpuResources;

class EffectPass {
 public:
  EffectPass() = default;
  ~EffectPass();
  EffectPass(const EffectPass&) = delete;
  EffectPass& operator=(const EffectPass&) = delete;

  bool init();
  // Into the bound framebuffer; adds its draw calls and triangles to `stats`.
  void draw(const EffectDrawList& list, const glm::mat4& viewProjection, const glm::vec3& eye,
            const RenderSettings& settings, GpuResources& resources, FrameStats& stats);

 private:
  GLuint program_ = 0;
  StreamGeometry geometry_;
  GLint viewProjection_ = -1, texture_ = -1, cameraPosition_ = -1, fog_ = -1, fogColor_ = -1, additive_ = -1;
};

}  // namespace mb::gl
