/*
 * Hands out padded spots on a page: place() continues the best fitting shelf or opens one at
 * nextY_, and nothing is ever given back.
 */
#include "platform/ui/shelf_packer.h"

namespace mb::ui_detail {

std::optional<glm::ivec2> ShelfPacker::place(int w, int h) {
  const int pw = w + 2 * padding_, ph = h + 2 * padding_;
  if (pw > width_ || ph > height_) return std::nullopt;
  // The lowest shelf that is tall enough but not wastefully so.
  Shelf* best = nullptr;
  // A padded height of 20 accepts shelves from 20 to 32 high (20 + 10 + 2).
  for (Shelf& s : shelves_)
    if (s.height >= ph && s.height <= ph + ph / 2 + 2 && s.x + pw <= width_ &&
        (!best || s.height < best->height))
      best = &s;
  if (!best) {
    if (nextY_ + ph > height_) return std::nullopt;
    shelves_.push_back({nextY_, ph, 0});
    nextY_ += ph;
    best = &shelves_.back();
  }
  glm::ivec2 at{best->x + padding_, best->y + padding_};
  best->x += pw;
  return at;
}

}  // namespace mb::ui_detail
