/*
 * Packs small images into shared square texture pages and paints them on request. place reserves a
 * spot on the newest page, opening another when that one has no room, and paintLater queues a job
 * that runs when the page's texture next paints. pages_ and state_ run in parallel: one index
 * gives a page's texture and its packing state.
 */
#include "platform/atlas_pages.h"

#include <algorithm>

#include "platform/ui/shelf_packer.h"

namespace mb {

struct AtlasPages::Page {
  ui_detail::ShelfPacker shelves{kPageSize, kPageSize, kPadding};
  std::vector<std::function<void(Image&)>> pending;
  bool cleared = false;
};

AtlasPages::AtlasPages() = default;
AtlasPages::~AtlasPages() = default;

void AtlasPages::addPage() {
  auto state = std::make_shared<Page>();
  pages_.push_back(Texture::painted(kPageSize, kPageSize, [state](Image& img) {
    if (!state->cleared) {
      // White, no coverage: glyphs write only alpha.
      for (size_t i = 0; i < img.rgba.size(); i += 4) std::fill_n(&img.rgba[i], 3, uint8_t{255});
      state->cleared = true;
    }
    // Jobs may queue more work for this page while they run (nothing does yet): take them out first.
    std::vector<std::function<void(Image&)>> jobs;
    jobs.swap(state->pending);
    for (auto& job : jobs) job(img);
  }));
  state_.push_back(std::move(state));
}

std::optional<AtlasPages::Spot> AtlasPages::place(int w, int h) {
  // Refused before a page is opened: such a box would not fit even an empty one.
  if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return std::nullopt;
  std::optional<glm::ivec2> at;
  // Only the newest page is tried, so gaps on earlier pages stay unused.
  if (!state_.empty()) at = state_.back()->shelves.place(w, h);
  if (!at) {
    addPage();
    at = state_.back()->shelves.place(w, h);
  }
  if (!at) return std::nullopt;
  return Spot{pages_.back().get(), *at};
}

void AtlasPages::paintLater(const Spot& spot, std::function<void(Image&)> paint) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].get() == spot.page) {
      state_[i]->pending.push_back(std::move(paint));
      pages_[i]->repaint();
      return;
    }
}

std::shared_ptr<Texture> AtlasPages::shared(const Texture* page) const {
  for (const auto& p : pages_)
    if (p.get() == page) return p;
  return nullptr;
}

}  // namespace mb
