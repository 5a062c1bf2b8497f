#pragma once
// The GPU copies of meshes, textures and render targets, keyed by the resource's id.
// Copies that go unused for a while are freed (ids are never reused, so a resource that
// comes back is simply uploaded again).
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

namespace mb {
class Mesh;
class Texture;
}  // namespace mb

namespace mb::gl {

// One instance as the scene shader reads it (attributes 3 to 10).
struct GpuInstance {
  float model[16];
  float normalMatrix[9];
  float tint[4];
};

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
};

struct GpuTexture {
  GLuint texture = 0;
  uint64_t version = 0;
  // Render targets only.
  GLuint framebuffer = 0, depth = 0;
  glm::ivec2 size{0};
  uint64_t lastUsed = 0;
};

class GpuResources {
 public:
  GpuResources() = default;
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  bool init();
  // The mesh's vertex array; its instance attributes read from `instanceBuffer`.
  const GpuMesh& mesh(const Mesh& mesh, GLuint instanceBuffer);
  // A texture's GL name, uploaded again when its pixels changed; null gives plain white.
  GLuint texture(const Texture* texture);
  // A render target's framebuffer (colour and depth), made on first use.
  const GpuTexture& renderTarget(const Texture& texture);

  // Once per frame: counts frames and frees what has not been used for a while.
  void endFrame();

 private:
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace mb::gl
