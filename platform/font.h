#pragma once
// Fonts for interface text: one face of a TrueType / OpenType file (stb_truetype), metrics
// for layout, and glyphs rasterised on first use into pages of an atlas texture (white
// RGB, coverage in alpha). Pages are added as they fill, so a large set of CJK glyphs at
// a large size costs only the glyphs actually written. The interface font writes onto the
// interface sprites' pages (see AtlasPages), so texts and images share one texture.
//
// Sizes are pixels per em. A code point the face lacks is drawn as a hollow box (and
// logged once per code point); a font whose file could not be loaded draws every glyph so.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/atlas_pages.h"
#include "platform/texture.h"

namespace mb {

// A glyph's coverage, one byte per pixel, rows top to bottom.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  glm::ivec2 offset{0};  // from the pen on the baseline to the top-left pixel (y down)
  std::vector<uint8_t> coverage;
};

// Where a glyph rasterised at one pixel size sits in the atlas.
struct AtlasGlyph {
  const Texture* texture = nullptr;  // null for glyphs without ink (spaces)
  glm::vec4 uv{0.f};                 // u0, v0 (top), u1, v1
  glm::vec2 offset{0.f};             // pixels, pen on the baseline to the top-left (y down)
  glm::vec2 size{0.f};               // pixels
  bool missing = false;              // the box stands in for it
};

class Font {
 public:
  static constexpr int kPageSize = AtlasPages::kPageSize;
  static constexpr int kMaxPixelSize = 256;
  static constexpr const char* kInterfaceFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  // Face `faceIndex` of a .ttf, .otf or .ttc file. Never null: a missing or broken file
  // is logged and gives a font that draws boxes. Its glyphs go on `pages` (pages of its
  // own when null).
  static std::shared_ptr<Font> load(const std::filesystem::path& file, int faceIndex = 0,
                                    std::shared_ptr<AtlasPages> pages = nullptr);
  // WenQuanYi Micro Hei, loaded once per run and shared; its glyphs share the pages of
  // SpriteAtlas::interfaceAtlas().
  static std::shared_ptr<Font> interfaceFont();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const;
  const std::filesystem::path& file() const { return file_; }
  bool hasGlyph(char32_t c) const;

  // Metrics in pixels for a size in pixels per em.
  float ascent(float size) const;
  float descent(float size) const;  // below the baseline, positive
  float lineHeight(float size) const;
  float advance(char32_t c, float size) const;
  float kerning(char32_t left, char32_t right, float size) const;

  // Rasterises a glyph (the box for a missing one) without touching the atlas.
  GlyphBitmap render(char32_t c, float pixelSize) const;
  // The glyph at `pixelSize` (clamped to 1..kMaxPixelSize), put in the atlas on first use.
  const AtlasGlyph& glyph(char32_t c, int pixelSize);
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_->pages(); }
  size_t cachedGlyphs() const { return atlas_.size(); }

  // Logs "no glyph" once per code point for this font (layout calls it).
  void reportMissing(char32_t c);

 private:
  struct Face;
  struct Metrics {
    int index = 0;  // 0: the face has no glyph
    int advance = 0;
  };
  Font() = default;
  const Metrics& metrics(char32_t c) const;
  float scale(float size) const;

  std::filesystem::path file_;
  std::unique_ptr<Face> face_;
  mutable std::unordered_map<char32_t, Metrics> metrics_;
  std::unordered_map<uint64_t, AtlasGlyph> atlas_;
  std::shared_ptr<AtlasPages> pages_;
  std::set<char32_t> reported_;
};

}  // namespace mb
