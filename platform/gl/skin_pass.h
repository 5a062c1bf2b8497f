#pragma once
// Draws a camera's skin batches (see RenderQueue): one instanced call per skin, every
// figure's bone matrices and slot colours read from a float texture uploaded per camera.
// Opaque, depth-tested and -written, lit and fogged as the scene's batches.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/gl/scene_lighting.h"

namespace mb {
class RenderQueue;
class SkinnedMesh;
struct FrameStats;
}  // namespace mb

namespace mb::gl {

class SkinPass {
 public:
  SkinPass() = default;
  ~SkinPass();
  SkinPass(const SkinPass&) = delete;
  SkinPass& operator=(const SkinPass&) = delete;

  bool init();
  // Into the bound framebuffer with the caller's depth and cull state; adds its draw calls,
  // instances and triangles to `stats`. Leaves texture unit 0 active.
  void draw(const RenderQueue& queue, const SceneLighting& lighting, FrameStats& stats);

 private:
  struct GpuSkin {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  const GpuSkin& upload(const SkinnedMesh& skin);

  GLuint program_ = 0, data_ = 0;
  int dataRows_ = 0;
  GLint skinData_ = -1, firstTexel_ = -1, texelsPerInstance_ = -1, bones_ = -1, slots_ = -1;
  SceneLightingUniforms lighting_;
  // Skins are made once per rig variant or shared prop and live for the run: few, never freed
  // before the end.
  std::unordered_map<uint64_t, GpuSkin> skins_;
};

}  // namespace mb::gl
