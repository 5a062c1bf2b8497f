#pragma once
// Pages of an atlas texture that rectangles of pixels (glyphs, sprites) are placed on, left
// to right on shelves, a new page opening when the last is full. The interface's sprites
// and its font's glyphs share one set, so images and texts draw from one texture and
// consecutive ones merge into one draw.
//
// A page is white RGB with no coverage wherever nothing is written. Its pixels are made
// when they are first read (a renderer's upload), so a run that never draws never makes
// them; work queued with `paintLater` runs then too.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/texture.h"

namespace mb {

namespace ui_detail {
class ShelfPacker;
}

class AtlasPages {
 public:
  static constexpr int kPageSize = 1024;
  // Free pixels kept around each rectangle; sprites fill theirs by repeating their edges.
  static constexpr int kPadding = 2;

  struct Spot {
    Texture* page = nullptr;
    glm::ivec2 at{0};  // top-left pixel of the rectangle on the page
  };

  AtlasPages();
  ~AtlasPages();
  AtlasPages(const AtlasPages&) = delete;
  AtlasPages& operator=(const AtlasPages&) = delete;

  // A free w × h area, on the last page or a new one; nothing when it is larger than a page.
  std::optional<Spot> place(int w, int h);
  // Runs `paint` on the spot's page before its pixels are next read.
  void paintLater(const Spot& spot, std::function<void(Image&)> paint);
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
  std::shared_ptr<Texture> shared(const Texture* page) const;

 private:
  struct Page;
  void addPage();
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<std::shared_ptr<Page>> state_;  // one per page, shared with its painter
};

}  // namespace mb
