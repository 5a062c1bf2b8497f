#pragma once
// The interface's sprites: sub-rectangles of an atlas page (see AtlasPages), holding Font
// Awesome icons by name and generated shapes:
//   "white"   a plain white square (tint it)
//   "panel"   a rounded panel, 9-sliced
//   "circle", "star", "coin", "bar" (a capsule, 9-sliced)
// Shapes and icons are white with coverage in alpha, so an Image's colour tints them; the
// coin carries its own gold.
//
// Building the atlas only places the sprites (their texture coordinates are known at once);
// their pixels are drawn when the page is first read, by the first frame a renderer shows,
// so start-up rasterises nothing and a headless run never makes the page.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/atlas_pages.h"
#include "platform/texture.h"

namespace mb {

struct Sprite {
  std::string name;
  const Texture* texture = nullptr;
  glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0 (top), u1, v1
  glm::vec2 size{0.f};               // pixels
  glm::vec4 border{0.f};             // 9-slice insets in pixels: left, top, right, bottom
  bool sliced() const { return border != glm::vec4(0.f); }
};

// An icon the game uses, by name, and its Font Awesome code point.
struct IconName {
  std::string_view name;
  char32_t codepoint;
};
std::span<const IconName> interfaceIcons();

class SpriteAtlas {
 public:
  static constexpr int kIconSize = 64;  // pixels of an icon's square

  // Shapes and every icon of interfaceIcons(), built once per run and shared; the interface
  // font's glyphs go on its pages.
  static const SpriteAtlas& interfaceAtlas();
  // A fresh atlas on pages of its own; icons come from `iconFont` (the installed Font
  // Awesome when empty). Without an icon font the icons are logged once and drawn as white
  // squares.
  static std::unique_ptr<SpriteAtlas> build(const std::string& iconFont = "");
  // The installed Font Awesome file, or empty when none is found.
  static std::string findIconFont();

  // Null when there is no such sprite.
  const Sprite* find(std::string_view name) const;
  // The sprite, or (logged once per name) the white square.
  const Sprite& get(std::string_view name) const;
  const Texture& texture() const { return *texture_; }
  const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
  const std::shared_ptr<AtlasPages>& sharedPages() const { return pages_; }
  std::vector<std::string> names() const;

 private:
  struct IconSource;
  SpriteAtlas() = default;
  static std::unique_ptr<SpriteAtlas> build(const std::string& iconFont, std::shared_ptr<AtlasPages> pages);
  std::shared_ptr<AtlasPages> pages_;
  std::shared_ptr<Texture> texture_;
  std::unordered_map<std::string, Sprite> sprites_;
  mutable std::vector<std::string> reported_;
};

}  // namespace mb
