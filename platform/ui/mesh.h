#pragma once
// Appends triangles to a UiDrawList, starting a new command whenever the texture or the
// clip rectangle changes.
#include <optional>

#include "platform/ui.h"
#include "platform/ui_draw.h"

namespace mb::ui_detail {

class MeshWriter {
 public:
  explicit MeshWriter(UiDrawList& list) : list_(list) {}

  void setClip(const std::optional<UiRect>& clip);
  void setTexture(const Texture* texture) { texture_ = texture; }
  // Positions written from now on become scale * p + offset (pressed buttons).
  void setTransform(float scale, glm::vec2 offset) {
    scale_ = scale;
    offset_ = offset;
  }
  const Texture* texture() const { return texture_; }

  uint32_t vertex(glm::vec2 position, glm::vec2 uv, const glm::vec4& color);
  void triangle(uint32_t a, uint32_t b, uint32_t c);
  // An axis-aligned quad; uv is u0, v0 (at min), u1, v1 (at max).
  void quad(const UiRect& r, const glm::vec4& uv, const glm::vec4& color);

 private:
  UiDrawCommand& command();
  UiDrawList& list_;
  const Texture* texture_ = nullptr;
  glm::ivec4 clip_{0, 0, 0, 0};
  float scale_ = 1.f;
  glm::vec2 offset_{0.f};
};

}  // namespace mb::ui_detail
