#pragma once
// Places rectangles on one page left to right in rows ("shelves"); a rectangle that fits
// no shelf opens a new one below. Glyphs of one size have nearly equal heights, which is
// what shelves are good at.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace mb::ui_detail {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height, int padding) : width_(width), height_(height), padding_(padding) {}

  // Top-left corner of a free w×h area (padding kept around it), or nothing when full.
  std::optional<glm::ivec2> place(int w, int h);

 private:
  struct Shelf {
    int y, height, x;
  };
  int width_, height_, padding_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace mb::ui_detail
