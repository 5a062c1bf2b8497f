#include "platform/sprite_atlas.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/font.h"
#include "platform/log.h"
#include "platform/ui/shapes.h"
#include "platform/ui/shelf_packer.h"

namespace mb {

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 2;  // free pixels around each sprite, filled by extending its edges

struct Entry {
  std::string name;
  Image image;
  glm::vec4 border{0.f};
};

// An icon's coverage centred in a square, white with coverage in alpha.
Image iconImage(const Font& font, char32_t codepoint) {
  const int side = SpriteAtlas::kIconSize;
  const int room = side - 4;
  float size = static_cast<float>(room) * 0.92f;
  GlyphBitmap bm = font.render(codepoint, size);
  const int widest = std::max(bm.width, bm.height);
  if (widest > room)
    bm = font.render(codepoint, size * static_cast<float>(room) / static_cast<float>(widest));
  Image img = ui_detail::whiteSquare(side);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 0;
  const int ox = (side - bm.width) / 2, oy = (side - bm.height) / 2;
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= side || ty >= side) continue;
      img.rgba[(static_cast<size_t>(ty) * side + tx) * 4 + 3] =
          bm.coverage[static_cast<size_t>(y) * bm.width + x];
    }
  return img;
}

// Copies `src` to (x, y) of `dst`, its edge pixels repeated `pad` times outwards so that
// filtering at the sprite's edge never reads a neighbour.
void blit(Image& dst, const Image& src, int x, int y, int pad) {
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
  std::error_code ec;
  for (const char* place : kPlaces)
    if (std::filesystem::is_regular_file(place, ec)) return place;
  return {};
}

const SpriteAtlas& SpriteAtlas::interfaceAtlas() {
  static const std::unique_ptr<SpriteAtlas> atlas = build();
  return *atlas;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::build(const std::string& iconFont) {
  std::vector<Entry> entries;
  entries.push_back({"white", ui_detail::whiteSquare(8), {}});
  entries.push_back({"panel", ui_detail::roundedPanel(64, 20.f), glm::vec4(24.f)});
  entries.push_back({"circle", ui_detail::circle(128), {}});
  entries.push_back({"star", ui_detail::star(128), {}});
  entries.push_back({"coin", ui_detail::coin(128), {}});
  entries.push_back({"bar", ui_detail::capsule(64, 32), glm::vec4(16.f)});

  const std::string fontFile = iconFont.empty() ? findIconFont() : iconFont;
  std::shared_ptr<Font> icons;
  if (fontFile.empty()) {
    log::error("No Font Awesome font found (fonts-font-awesome): icons show as white squares");
  } else {
    icons = Font::load(fontFile);
  }
  for (const IconName& icon : interfaceIcons()) {
    Image img;
    if (icons && icons->valid()) {
      if (!icons->hasGlyph(icon.codepoint)) icons->reportMissing(icon.codepoint);
      img = iconImage(*icons, icon.codepoint);
    } else {
      img = ui_detail::whiteSquare(kIconSize);
    }
    entries.push_back({std::string(icon.name), std::move(img), {}});
  }

  // Tallest first packs shelves tightly.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.image.height > b.image.height; });
  Image page{kAtlasSize, kAtlasSize,
             std::vector<uint8_t>(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0)};
  ui_detail::ShelfPacker packer(kAtlasSize, kAtlasSize, kPadding);
  struct Placed {
    const Entry* entry;
    glm::ivec2 at;
  };
  std::vector<Placed> placed;
  for (const Entry& e : entries) {
    auto at = packer.place(e.image.width, e.image.height);
    if (!at) {
      log::errorf("Sprite \"{}\" does not fit the interface atlas and is left out", e.name);
      continue;
    }
    blit(page, e.image, at->x, at->y, kPadding);
    placed.push_back({&e, *at});
  }

  std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas());
  atlas->texture_ = Texture::fromImage(std::move(page));
  const float inv = 1.f / static_cast<float>(kAtlasSize);
  for (const Placed& p : placed) {
    Sprite s;
    s.name = p.entry->name;
    s.texture = atlas->texture_.get();
    s.size = {p.entry->image.width, p.entry->image.height};
    s.uv = glm::vec4(p.at.x, p.at.y, p.at.x + s.size.x, p.at.y + s.size.y) * inv;
    s.border = p.entry->border;
    if (!atlas->sprites_.emplace(s.name, s).second)
      log::errorf("Two interface sprites are named \"{}\": the second is left out", s.name);
  }
  return atlas;
}

const Sprite* SpriteAtlas::find(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : &it->second;
}

const Sprite& SpriteAtlas::get(std::string_view name) const {
  if (const Sprite* s = find(name)) return *s;
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    log::errorf("No interface sprite named \"{}\": a white square stands in", name);
  }
  return *find("white");
}

std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : sprites_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace mb
