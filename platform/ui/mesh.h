#pragma once
// Appends triangles to a UiDrawList, starting a new command only when the texture changes:
// consecutive images and texts on one atlas page are one draw. Geometry is cut to the clip
// rectangle here (exactly where a scissor would cut it: whole pixels), so masks and scroll
// views never split a batch.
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
  bool clipping() const { return clip_.z > 0 && clip_.w > 0; }
  UiDrawList& list_;
  const Texture* texture_ = nullptr;
  glm::ivec4 clip_{0, 0, 0, 0};  // x, y, width, height in window pixels; 0 size: none
  float scale_ = 1.f;
  glm::vec2 offset_{0.f};
};

}  // namespace mb::ui_detail
