/*
 * Turns code points into measured, rasterised glyphs through stb_truetype and keeps the results. A
 * font whose file or face fails to load still works: face_ stays null and text is drawn as boxes
 * with made-up metrics. Measuring goes through metrics(), which remembers the glyph index and
 * advance in font units, and scale() turns those into pixels. glyph() renders a code point at a
 * whole pixel size, copies its coverage into an atlas page that other fonts or sprites may share,
 * and caches the placement.
 */
#include "platform/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/log.h"
#include "platform/sprite_atlas.h"
#include "platform/utf8.h"

namespace mb {

// The stb font info keeps pointers into `data`, so the bytes must stay unchanged and in place for
// as long as `info` is used.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int unitsPerEm = 1000;
  int ascent = 800, descent = -200, lineGap = 0;  // font units; descent negative
};

namespace {

// The stand-in box, in ems: its advance and its outline's extent (y up from the baseline).
constexpr float kBoxAdvance = 0.5f;
// The box leaves 0.07 em free on both sides of its 0.5 em advance, so neighbouring boxes don't
// touch.
constexpr float kBoxLeft = 0.07f, kBoxRight = 0.43f, kBoxTop = 0.7f;

// 'A' gives U+0041 "A", while a private use code such as 0xF0D6 gives just U+F0D6, since it has no
// standard picture to print; control codes are left bare too.
std::string codePointName(char32_t c) {
  std::string s = fmt::format("U+{:04X}", static_cast<uint32_t>(c));
  const bool privateUse = c >= 0xE000 && c <= 0xF8FF;
  if (c >= 0x20 && c != 0x7F && !privateUse) s += fmt::format(" \"{}\"", encodeUtf8(std::u32string(1, c)));
  return s;
}

}  // namespace

// The result is never null. Passing `pages` makes this font share atlas pages with their other
// users; a null pointer gives it a set of its own.
std::shared_ptr<Font> Font::load(const std::filesystem::path& file, int faceIndex,
                                 std::shared_ptr<AtlasPages> pages) {
  std::shared_ptr<Font> font(new Font());
  font->file_ = file;
  font->pages_ = pages ? std::move(pages) : std::make_shared<AtlasPages>();
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> data;
  if (in) {
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed tellg() gives -1, so this test covers that as well as an empty file; both leave
    // `data` empty, as does a short read.
    if (size > 0) {
      data.resize(static_cast<size_t>(size));
      if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    }
  }
  if (data.empty()) {
    log::errorf("Font file {} could not be read: its text shows as boxes", file.string());
    return font;
  }
  auto face = std::make_unique<Face>();
  // The bytes move into the face before stb sees them, because the info set up below will point
  // into this vector.
  face->data = std::move(data);
  const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), faceIndex);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
    log::errorf("Font file {} has no usable face {}: its text shows as boxes", file.string(), faceIndex);
    return font;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  // 1 / (pixels per font unit at one pixel per em) is the face's units per em.
  const float perEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1.f);
  // Rounding matters here: 1 / (1/2048) may land just under 2048 in floats, and truncation would
  // then give 2047.
  face->unitsPerEm = perEm > 0.f ? static_cast<int>(std::lround(1.f / perEm)) : 1000;
  font->face_ = std::move(face);
  return font;
}

std::shared_ptr<Font> Font::interfaceFont() {
  // Loaded on the first call and held until exit. It takes the interface atlas's pages, so text
  // can share textures with the sprites.
  static const std::shared_ptr<Font> font =
      load(kInterfaceFontFile, 0, SpriteAtlas::interfaceAtlas().sharedPages());
  return font;
}

// Defined here because destroying face_ needs the complete Face type.
Font::~Font() = default;

bool Font::valid() const { return face_ != nullptr; }

// Pixels per font unit: at 32 pixels and 2048 units per em this is 1/64, so an advance of 1024
// units becomes 16 pixels.
float Font::scale(float size) const { return face_ ? size / static_cast<float>(face_->unitsPerEm) : 0.f; }

// Misses are cached too, with index 0, the TrueType slot for a missing glyph. A font without a
// face therefore reports every code point as missing.
const Font::Metrics& Font::metrics(char32_t c) const {
  auto it = metrics_.find(c);
  if (it != metrics_.end()) return it->second;
  Metrics m;
  if (face_) {
    m.index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c));
    if (m.index != 0) {
      int lsb = 0;
      stbtt_GetGlyphHMetrics(&face_->info, m.index, &m.advance, &lsb);
    }
  }
  return metrics_.emplace(c, m).first->second;
}

bool Font::hasGlyph(char32_t c) const { return metrics(c).index != 0; }

float Font::ascent(float size) const {
  return face_ ? static_cast<float>(face_->ascent) * scale(size) : 0.8f * size;
}

// The font stores descent as a negative number; this returns a positive distance below the
// baseline. The fallbacks of 0.8 and 0.2 add up to the fallback line height of one `size`.
float Font::descent(float size) const {
  return face_ ? static_cast<float>(-face_->descent) * scale(size) : 0.2f * size;
}

float Font::lineHeight(float size) const {
  return face_ ? ascent(size) + descent(size) + static_cast<float>(face_->lineGap) * scale(size) : size;
}

float Font::advance(char32_t c, float size) const {
  const Metrics& m = metrics(c);
  if (m.index == 0) return kBoxAdvance * size;
  return static_cast<float>(m.advance) * scale(size);
}

// A box has no kerning pairs, so a pair with one missing side keeps its plain advances.
float Font::kerning(char32_t left, char32_t right, float size) const {
  if (!face_) return 0.f;
  const int a = metrics(left).index, b = metrics(right).index;
  if (a == 0 || b == 0) return 0.f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, a, b)) * scale(size);
}

// Offsets are relative to the pen on the baseline with y down, so rows above it are negative. A
// space has a glyph but no outline: it gives an empty bitmap, not a box.
GlyphBitmap Font::render(char32_t c, float pixelSize) const {
  GlyphBitmap bm;
  const Metrics& m = metrics(c);
  if (m.index != 0) {
    const float s = scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, m.index, s, s, &x0, &y0, &x1, &y1);
    bm.width = std::max(0, x1 - x0);
    bm.height = std::max(0, y1 - y0);
    bm.offset = {x0, y0};
    bm.coverage.assign(static_cast<size_t>(bm.width) * bm.height, 0);
    if (bm.width > 0 && bm.height > 0)
      stbtt_MakeGlyphBitmap(&face_->info, bm.coverage.data(), bm.width, bm.height, bm.width, s, s, m.index);
    return bm;
  }
  // The box: a hollow rectangle standing on the baseline.
  const int left = static_cast<int>(std::floor(kBoxLeft * pixelSize));
  // At 24 pixels the box runs from x 1 to 11 and its top is -17, giving a 10 by 17 bitmap at
  // offset {1, -17} with a stroke of 1.
  const int right = std::max(left + 2, static_cast<int>(std::ceil(kBoxRight * pixelSize)));
  const int top = static_cast<int>(std::floor(-kBoxTop * pixelSize));
  const int stroke = std::max(1, static_cast<int>(std::lround(pixelSize * 0.06f)));
  bm.width = right - left;
  bm.height = std::max(2, -top);
  bm.offset = {left, -bm.height};
  bm.coverage.assign(static_cast<size_t>(bm.width) * bm.height, 0);
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x)
      if (x < stroke || y < stroke || x >= bm.width - stroke || y >= bm.height - stroke)
        bm.coverage[static_cast<size_t>(y) * bm.width + x] = 255;
  return bm;
}

const AtlasGlyph& Font::glyph(char32_t c, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The size fills the low 16 bits, so kMaxPixelSize must stay below 65536 or keys would collide.
  // 'A' at 24 pixels is 0x410018. Clamping first makes out-of-range sizes share one entry.
  const uint64_t key = (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(pixelSize);
  auto it = atlas_.find(key);
  if (it != atlas_.end()) return it->second;

  AtlasGlyph g;
  g.missing = !hasGlyph(c);
  const GlyphBitmap bm = render(c, static_cast<float>(pixelSize));
  g.offset = bm.offset;
  g.size = {bm.width, bm.height};
  if (bm.width > 0 && bm.height > 0) {
    if (const auto spot = pages_->place(bm.width, bm.height)) {
      const glm::ivec2 at = spot->at;
      // Only the alpha byte of each pixel is written; the colour bytes stay as the page has them.
      Image& img = spot->page->editImage();
      for (int y = 0; y < bm.height; ++y)
        for (int x = 0; x < bm.width; ++x)
          img.rgba[(static_cast<size_t>(at.y + y) * kPageSize + at.x + x) * 4 + 3] =
              bm.coverage[static_cast<size_t>(y) * bm.width + x];
      const float inv = 1.f / static_cast<float>(kPageSize);
      g.texture = spot->page;
      g.uv = glm::vec4(at.x, at.y, at.x + bm.width, at.y + bm.height) * inv;
    }
  }
  return atlas_.emplace(key, g).first->second;
}

// The set lets each code point through once, so text redrawn every frame doesn't flood the log.
void Font::reportMissing(char32_t c) {
  if (!reported_.insert(c).second) return;
  if (!face_) return;  // the load already said why everything is a box
  log::errorf("Font {} has no glyph for {}: a box stands in", file_.filename().string(), codePointName(c));
}

}  // namespace mb
