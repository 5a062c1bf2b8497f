#pragma once
// Draws a camera's skin batches (see RenderQueue): one instanced call per skin, every
// figure's bone matrices and slot colours read from a float texture uploaded per camera.
// Opaque, depth-tested and -written, lit and fogged as the scene's batches.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

namespace mb {
class RenderQueue;
class SkinnedMesh;
struct FrameStats;
}  // namespace mb

namespace mb::gl {

// What the scene's batches are lit and fogged with.
struct SceneLighting {
  glm::mat4 viewProjection{1.f};
  glm::vec3 lightDirection{0.f, -1.f, 0.f};
  glm::vec3 lightColor{0.f};
  glm::vec3 ambient{0.f};
  glm::vec3 cameraPosition{0.f};
  glm::vec3 fog{0.f};  // on (0 or 1), start distance, end distance
  glm::vec3 fogColor{0.f};
};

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
  GLint viewProjection_ = -1, skinData_ = -1, firstTexel_ = -1, texelsPerInstance_ = -1, bones_ = -1,
        slots_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1, cameraPosition_ = -1, fog_ = -1,
        fogColor_ = -1;
  // Skins are made once per rig variant or shared prop and live for the run: few, never freed
  // before the end.
  std::unordered_map<uint64_t, GpuSkin> skins_;
};

}  // namespace mb::gl
