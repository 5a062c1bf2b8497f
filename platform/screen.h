#pragma once
// The surface the game is shown on, in pixels: the window's drawable, or a virtual one
// of the same size when headless, so layout and hit tests run the same everywhere.
#include <glm/glm.hpp>

namespace mb {

class Screen {
 public:
  glm::ivec2 size() const { return size_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  // The part of the screen free of notches and rounded corners: x, y, width, height.
  glm::ivec4 safeArea() const { return safeArea_.z > 0 ? safeArea_ : glm::ivec4(0, 0, size_.x, size_.y); }

  void setSize(glm::ivec2 size) { size_ = glm::max(size, glm::ivec2(1)); }
  void setSafeArea(glm::ivec4 area) { safeArea_ = area; }

 private:
  glm::ivec2 size_{540, 960};
  glm::ivec4 safeArea_{0, 0, 0, 0};  // empty: the whole screen
};

}  // namespace mb
