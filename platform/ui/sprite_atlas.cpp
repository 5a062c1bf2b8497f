/*
 * Builds the set of named interface sprites and looks them up by name. build() lists the shapes
 * and icons, reserves a spot for each on the shared pages and records its texture coordinates at
 * once, but leaves the painting to callbacks that run when a page is first read. Whatever those
 * callbacks need must therefore outlive build(), which is why they own their painters and share
 * the icon font.
 */
#include "platform/sprite_atlas.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/font.h"
#include "platform/log.h"
#include "platform/ui/shapes.h"

namespace mb {

namespace {

struct Entry {
  std::string name;
  glm::ivec2 size{0};
  glm::vec4 border{0.f};
  std::function<Image()> paint;
};

// An icon's coverage centred in a square, white with coverage in alpha.
Image iconImage(const Font& font, char32_t codepoint) {
  const int side = SpriteAtlas::kIconSize;
  // Leaves a margin of 2 pixels on each side. A glyph that still comes out wider or taller than
  // this is rendered once more, scaled down by room / widest.
  const int room = side - 4;
  float size = static_cast<float>(room) * 0.92f;
  GlyphBitmap bm = font.render(codepoint, size);
  const int widest = std::max(bm.width, bm.height);
  if (widest > room)
    bm = font.render(codepoint, size * static_cast<float>(room) / static_cast<float>(widest));
  // Starts from white and clears only alpha, so the pixels around the icon stay white and do not
  // darken its edge when filtered.
  Image img = ui_detail::whiteSquare(side);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 0;
  const int ox = (side - bm.width) / 2, oy = (side - bm.height) / 2;
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x) {
      const int tx = ox + x, ty = oy + y;
      // Rounding can leave a glyph larger than the square; the excess is cut off here instead of
      // being written outside the image.
      if (tx < 0 || ty < 0 || tx >= side || ty >= side) continue;
      img.rgba[(static_cast<size_t>(ty) * side + tx) * 4 + 3] =
          bm.coverage[static_cast<size_t>(y) * bm.width + x];
    }
  return img;
}

// Copies `src` to (x, y) of `dst`, its edge pixels repeated `pad` times outwards so that
// filtering at the sprite's edge never reads a neighbour.
void blit(Image& dst, const Image& src, int x, int y, int pad) {
  if (src.width <= 0 || src.height <= 0) return;
  // The loop runs from -pad to size + pad, and clamping the source position repeats the border
  // pixels. The target needs pad free pixels on every side of (x, y), as nothing here checks its
  // bounds.
  for (int sy = -pad; sy < src.height + pad; ++sy)
    for (int sx = -pad; sx < src.width + pad; ++sx) {
      const int cx = std::clamp(sx, 0, src.width - 1), cy = std::clamp(sy, 0, src.height - 1);
      const uint8_t* from = &src.rgba[(static_cast<size_t>(cy) * src.width + cx) * 4];
      uint8_t* to = &dst.rgba[(static_cast<size_t>(y + sy) * dst.width + x + sx) * 4];
      std::copy(from, from + 4, to);
    }
}

}  // namespace

std::string SpriteAtlas::findIconFont() {
  static constexpr std::array kPlaces = {
      "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
      "/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf",
      "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf",
      "/usr/share/fonts-font-awesome/fonts/FontAwesome.otf",
  };
  // With an error code, a path that cannot be examined counts as absent instead of throwing. An
  // empty result means no font was found.
  std::error_code ec;
  for (const char* place : kPlaces)
    if (std::filesystem::is_regular_file(place, ec)) return place;
  return {};
}

// The icon font the icons are rasterised from when they are first drawn.
struct SpriteAtlas::IconSource {
  std::shared_ptr<Font> font;
  Font* get() const { return font && font->valid() ? font.get() : nullptr; }
};

// Built on the first call and kept until the program ends, with pages of its own.
const SpriteAtlas& SpriteAtlas::interfaceAtlas() {
  static const std::unique_ptr<SpriteAtlas> atlas = build("", std::make_shared<AtlasPages>());
  return *atlas;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::build(const std::string& iconFont) {
  return build(iconFont, std::make_shared<AtlasPages>());
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::build(const std::string& iconFont,
                                                std::shared_ptr<AtlasPages> pages) {
  using namespace ui_detail;
  std::vector<Entry> entries;
  entries.push_back({"white", {8, 8}, {}, [] { return whiteSquare(8); }});
  // The 24 pixel border is wider than the 20 pixel corner radius, so the curves lie wholly within
  // it. The bar's border of 16 likewise covers its round ends, half of its 32 pixel height.
  entries.push_back({"panel", {64, 64}, glm::vec4(24.f), [] { return roundedPanel(64, 20.f); }});
  entries.push_back({"circle", {128, 128}, {}, [] { return circle(128); }});
  entries.push_back({"star", {128, 128}, {}, [] { return star(128); }});
  entries.push_back({"coin", {128, 128}, {}, [] { return coin(128); }});
  entries.push_back({"bar", {64, 32}, glm::vec4(16.f), [] { return capsule(64, 32); }});

  // Shared by all the icon painters, which keeps the font alive until the last of them is gone.
  auto icons = std::make_shared<IconSource>();
  const std::string fontFile = iconFont.empty() ? findIconFont() : iconFont;
  if (fontFile.empty())
    log::error("No Font Awesome font found (fonts-font-awesome): icons show as white squares");
  else
    icons->font = Font::load(fontFile);  // only reads the file: a bad one is said now
  for (const IconName& icon : interfaceIcons()) {
    const char32_t codepoint = icon.codepoint;
    // The sprite is registered whether or not the font works; the painter decides when it runs.
    // Without a valid font it paints a full white square, so lookups by icon name still succeed.
    entries.push_back({std::string(icon.name), glm::ivec2(kIconSize), {}, [icons, codepoint] {
                         Font* font = icons->get();
                         if (!font) return whiteSquare(kIconSize);
                         if (!font->hasGlyph(codepoint)) font->reportMissing(codepoint);
                         return iconImage(*font, codepoint);
                       }});
  }

  // Tallest first packs shelves tightly.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.size.y > b.size.y; });
  std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas());
  atlas->pages_ = std::move(pages);
  // Turns pixels into texture coordinates. On a page of 1024 pixels, a 64 pixel sprite at x = 256
  // would span 0.25 to 0.3125.
  const float inv = 1.f / static_cast<float>(AtlasPages::kPageSize);
  for (Entry& e : entries) {
    const auto spot = atlas->pages_->place(e.size.x, e.size.y);
    if (!spot) {
      log::errorf("Sprite \"{}\" does not fit the interface atlas and is left out", e.name);
      continue;
    }
    Sprite s;
    s.name = e.name;
    s.texture = spot->page;
    s.size = e.size;
    s.uv = glm::vec4(spot->at.x, spot->at.y, spot->at.x + e.size.x, spot->at.y + e.size.y) * inv;
    s.border = e.border;
    // emplace leaves the first sprite in place when a name repeats, and the second is then not
    // painted either.
    if (!atlas->sprites_.emplace(s.name, s).second) {
      log::errorf("Two interface sprites are named \"{}\": the second is left out", s.name);
      continue;
    }
    // Drawn when the page is first read: the first frame a renderer shows (the loading
    // screen's), never in a headless run.
    const glm::ivec2 at = spot->at;
    // The painter is moved and the position copied into the callback, because the entries and the
    // spot are gone by the time it runs. The padding passed to blit() fills the gap kept around
    // the sprite.
    atlas->pages_->paintLater(*spot, [paint = std::move(e.paint), at](Image& page) {
      blit(page, paint(), at.x, at.y, AtlasPages::kPadding);
    });
  }
  const Sprite* white = atlas->find("white");
  atlas->texture_ = atlas->pages_->shared(white ? white->texture : nullptr);
  // Guarantees a texture even when the pages offer none.
  if (!atlas->texture_) atlas->texture_ = Texture::fromImage(whiteSquare(1));
  return atlas;
}

const Sprite* SpriteAtlas::find(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : &it->second;
}

// reported_ remembers the names already complained about, so a missing sprite asked for every
// frame is logged once.
const Sprite& SpriteAtlas::get(std::string_view name) const {
  if (const Sprite* s = find(name)) return *s;
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    log::errorf("No interface sprite named \"{}\": a white square stands in", name);
  }
  return *find("white");
}

// Sorted, so the order does not depend on how the map stores its entries.
std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : sprites_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace mb
