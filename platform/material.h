#pragma once
// How a surface looks: a colour, an optional texture with offset and scale, lit or unlit,
// opaque, cut out (opaque where alpha reaches a threshold, nothing elsewhere) or alpha-blended. Renderers
// share materials; a per-renderer tint recolours one renderer's slot without a material of its own (see
// MeshRenderer).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace mb {

class Texture;

class Material {
 public:
  static std::shared_ptr<Material> create(glm::vec4 color = glm::vec4(1.f), std::string name = "");
  // One material per name and colour for the whole run, so every renderer asking for the same
  // look shares it (and its batches). Change it only if all of them should change.
  static std::shared_ptr<Material> shared(glm::vec4 color, const std::string& name);
  // A copy with its own identity (batches never mix the two).
  std::shared_ptr<Material> clone() const;
  // White, lit, opaque: what a renderer slot without a material draws with.
  static const std::shared_ptr<Material>& defaultMaterial();

  std::string name;
  glm::vec4 color{1.f};              // straight alpha; alpha only shows when `transparent`
  std::shared_ptr<Texture> texture;  // null: colour only
  glm::vec2 textureOffset{0.f};
  glm::vec2 textureScale{1.f};
  bool unlit = false;        // ignores lights (still fogged)
  bool transparent = false;  // drawn after opaque things, back to front, blended
  // Above 0 (and not `transparent`): a cut-out, drawn with the opaque things (so it batches)
  // where alpha is at least this and not at all elsewhere; what it draws is fully opaque.
  float alphaCutoff = 0.f;

  uint64_t id() const { return id_; }

 private:
  Material();
  uint64_t id_;
};

}  // namespace mb
