// Glyph and sprite atlases: what a renderer will sample must have ink where it should.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/font.h"
#include "platform/log.h"
#include "platform/sprite_atlas.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

// Checks that the glyph and sprite atlases put visible pixels where their uv rects point, and that
// those pixels are made no sooner than needed. A test asks a Font or SpriteAtlas for an entry,
// passes its texture and uv rect to region(), and judges the counts of inked and clear pixels.
// Reading pixels has an effect of its own: it paints a sprite page that has none yet, so
// hasPixels() is checked before region() touches that page. The interface atlas is shared, while
// build() gives a test its own.
struct Region {
  int inked = 0;  // pixels with any coverage
  int clear = 0;  // pixels with none
  int pixels = 0;
  glm::vec3 meanColor{0.f};  // of inked pixels
};

// The uv rect holds the left and top edges in x and y, the right and bottom in z and w, all as
// fractions of the page. Adding 0.5 before the cast rounds to the nearest pixel, so an edge that
// comes out as 255.9997 becomes 256. The far edges are excluded and nothing is clamped, so the
// rect must lie within the page.
Region region(const Texture& t, const glm::vec4& uv) {
  Region r;
  const Image& img = t.image();
  const int x0 = static_cast<int>(uv.x * img.width + 0.5f), y0 = static_cast<int>(uv.y * img.height + 0.5f);
  const int x1 = static_cast<int>(uv.z * img.width + 0.5f), y1 = static_cast<int>(uv.w * img.height + 0.5f);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      ++r.pixels;
      // Any alpha above zero is ink, so the faint edge pixels of an antialiased shape count too.
      if (p[3] > 0) {
        ++r.inked;
        r.meanColor += glm::vec3(p[0], p[1], p[2]);
      } else {
        ++r.clear;
      }
    }
  if (r.inked) r.meanColor /= static_cast<float>(r.inked);
  return r;
}

TEST(GlyphAtlas, ChineseGlyphsAreRasterisedOnFirstUseWithInk) {
  auto font = Font::load(Font::kInterfaceFontFile);
  ASSERT_TRUE(font->valid());
  EXPECT_EQ(font->cachedGlyphs(), 0u) << "nothing is rasterised up front";
  for (char32_t c : std::u32string(U"金币不足！第关")) {
    const AtlasGlyph& g = font->glyph(c, 32);
    ASSERT_NE(g.texture, nullptr);
    EXPECT_FALSE(g.missing);
    const Region r = region(*g.texture, g.uv);
    EXPECT_GT(r.inked, r.pixels / 8) << static_cast<uint32_t>(c);
    EXPECT_GT(g.size.y, 8.f);
    EXPECT_LT(g.offset.y, 0.f) << "ink rises above the baseline";
  }
  EXPECT_EQ(font->cachedGlyphs(), 7u);
  // The reference is kept while the larger glyph is added, so growing the cache must not move
  // existing entries.
  const AtlasGlyph& again = font->glyph(U'金', 32);
  EXPECT_EQ(font->cachedGlyphs(), 7u);
  const AtlasGlyph& bigger = font->glyph(U'金', 64);
  EXPECT_EQ(font->cachedGlyphs(), 8u) << "each size is its own glyph";
  EXPECT_GT(bigger.size.x, again.size.x * 1.8f);
  // White everywhere, coverage in alpha: the colour comes from the vertices.
  EXPECT_EQ(region(*again.texture, again.uv).meanColor, glm::vec3(255.f));
  // A space has no ink and takes no room.
  EXPECT_EQ(font->glyph(U' ', 32).texture, nullptr);
}

TEST(GlyphAtlas, AddsPagesAsTheyFill) {
  auto font = Font::load(Font::kInterfaceFontFile);
  const uint64_t before = font->pages().empty() ? 0 : font->pages()[0]->version();
  std::vector<const AtlasGlyph*> glyphs;
  // These 120 ideographs at 160 pixels are too many for one page, and the stored pointers rely on
  // cached glyphs staying put as pages are added.
  for (char32_t c = 0x4E00; c < 0x4E00 + 120; ++c) glyphs.push_back(&font->glyph(c, 160));
  ASSERT_GT(font->pages().size(), 1u);
  EXPECT_GT(font->pages()[0]->version(), before);
  // Every glyph keeps its place, inside a page, and no two overlap on one page.
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const AtlasGlyph& a = *glyphs[i];
    EXPECT_GE(a.uv.x, 0.f);
    EXPECT_LE(a.uv.z, 1.f);
    EXPECT_LE(a.uv.w, 1.f);
    EXPECT_GT(region(*a.texture, a.uv).inked, 0);
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const AtlasGlyph& b = *glyphs[j];
      if (a.texture != b.texture) continue;
      // Two rects are apart when one ends at or before the other's start on either axis. Glyphs
      // that only share an edge pass, as the far edge is not part of the rect.
      const bool apart = a.uv.z <= b.uv.x || b.uv.z <= a.uv.x || a.uv.w <= b.uv.y || b.uv.w <= a.uv.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
}

TEST(SpriteAtlas, EveryIconAndShapeIsThereWithInk) {
  LogCapture logs;
  const SpriteAtlas& atlas = SpriteAtlas::interfaceAtlas();
  // Without an icon font the icons are solid white squares and the clear-pixel checks below would
  // fail for every one, so stop here instead.
  ASSERT_FALSE(SpriteAtlas::findIconFont().empty());
  EXPECT_EQ(logs.count(LogLevel::Error, ""), 0) << "every icon's code point is in the font";
  for (const IconName& icon : interfaceIcons()) {
    const Sprite* s = atlas.find(icon.name);
    ASSERT_NE(s, nullptr) << icon.name;
    EXPECT_EQ(s->texture, &atlas.texture());
    EXPECT_EQ(s->size, glm::vec2(SpriteAtlas::kIconSize));
    const Region r = region(atlas.texture(), s->uv);
    // An icon's outline: ink and clear ground both.
    EXPECT_GT(r.inked, r.pixels / 10) << icon.name;
    // This is the check a solid fallback square fails, since it has ink but no clear pixel.
    EXPECT_GT(r.clear, r.pixels / 20) << icon.name;
  }
  struct Shape {
    const char* name;
    bool sliced;
    float minInk, maxInk;  // share of the square
  };
  // A disc that fills its square covers pi / 4 of it, about 0.785, so circle and coin are held
  // between 0.76 and 0.82. White has both bounds at 1, so one clear pixel fails it.
  for (const Shape& shape : {Shape{"white", false, 1.f, 1.f}, Shape{"panel", true, 0.9f, 0.99f},
                             Shape{"circle", false, 0.76f, 0.82f}, Shape{"star", false, 0.2f, 0.5f},
                             Shape{"coin", false, 0.76f, 0.82f}, Shape{"bar", true, 0.8f, 0.95f}}) {
    const Sprite* s = atlas.find(shape.name);
    ASSERT_NE(s, nullptr) << shape.name;
    EXPECT_EQ(s->sliced(), shape.sliced) << shape.name;
    const Region r = region(atlas.texture(), s->uv);
    const float ink = static_cast<float>(r.inked) / static_cast<float>(r.pixels);
    EXPECT_GE(ink, shape.minInk) << shape.name;
    EXPECT_LE(ink, shape.maxInk) << shape.name;
  }
  const Region coin = region(atlas.texture(), atlas.find("coin")->uv);
  EXPECT_GT(coin.meanColor.r, coin.meanColor.b + 100.f) << "the coin is gold";
}

TEST(SpriteAtlas, AnUnknownNameIsTheWhiteSquareLoggedOnce) {
  LogCapture logs;
  const SpriteAtlas& atlas = SpriteAtlas::interfaceAtlas();
  // The atlas lives for the whole run: a name no earlier run of this test asked for.
  static int run = 0;
  const std::string name = "dragon" + std::to_string(++run);
  EXPECT_EQ(atlas.find(name), nullptr);
  // The addresses are compared: where find() answers null, get() hands back the white sprite
  // itself. The three lookups together leave one line in the log.
  EXPECT_EQ(&atlas.get(name), atlas.find("white"));
  atlas.get(name);
  EXPECT_EQ(logs.count(LogLevel::Error, name), 1);
}

TEST(SpriteAtlas, IconsComeOutOfTheTrueTypeAndTheOpenTypeFileAlike) {
  const std::vector<std::string> files = {"/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf",
                                          "/usr/share/fonts-font-awesome/fonts/FontAwesome.otf"};
  for (const std::string& file : files) {
    if (!std::filesystem::exists(file)) continue;
    LogCapture logs;
    auto atlas = SpriteAtlas::build(file);
    EXPECT_EQ(logs.lines().size(), 0u) << file;
    for (const char* name : {"heart", "lock", "gear", "trophy"}) {
      const Region r = region(atlas->texture(), atlas->find(name)->uv);
      EXPECT_GT(r.inked, r.pixels / 10) << file << " " << name;
      EXPECT_GT(r.clear, r.pixels / 20) << file << " " << name;
    }
  }
}

TEST(SpriteAtlas, WithoutAnIconFontIconsAreWhiteSquares) {
  LogCapture logs;
  auto atlas = SpriteAtlas::build("/nonexistent/icons.ttf");
  EXPECT_GE(logs.count(LogLevel::Error, "/nonexistent/icons.ttf"), 1);
  const Sprite* heart = atlas->find("heart");
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(region(atlas->texture(), heart->uv).clear, 0);
}

TEST(SpriteAtlas, BuildingPlacesTheSpritesAndTheFirstReadOfThePagePaintsThem) {
  auto atlas = SpriteAtlas::build();
  const Texture& page = atlas->texture();
  const Sprite* heart = atlas->find("heart");
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->texture, &page);
  EXPECT_FALSE(page.hasPixels()) << "building and handing out sprites draws nothing";
  // Taken before any pixel is read, to show that painting on the first read does not count as a
  // new version.
  const uint64_t version = page.version();
  for (const char* name : {"heart", "lock", "coin", "panel"})
    EXPECT_GT(region(page, atlas->find(name)->uv).inked, 0) << name << ": reading the page paints them all";
  EXPECT_EQ(page.version(), version) << "what a renderer uploaded is what it reads";
}

TEST(SpriteAtlas, AHeadlessRunThroughTheMenuAndAFightNeverMakesThePixels) {
  log::setConsole(false);
  // Declared before the session so that it is destroyed after it. The player is stored here before
  // the session opens on the same path.
  test::TempDir dir;
  test::storeReturningPlayer(dir.path(), 5);
  test::PlaySession play(dir.path());
  const test::PlaySession::Chunk chunk =
      play.run("wait 3\nclick buy\nwait 0.5\nclick start\nwait 3\nstate\n");
  ASSERT_FALSE(chunk.failed()) << chunk.failure;
  // Proof that the run got as far as the fight; without it the checks for unmade pixels could pass
  // on a run that showed little.
  ASSERT_EQ(chunk.printed.back()["panel"], "GAMEPLAY");
  const SpriteAtlas& atlas = SpriteAtlas::interfaceAtlas();
  ASSERT_FALSE(Font::interfaceFont()->pages().empty());
  EXPECT_EQ(Font::interfaceFont()->pages().front().get(), &atlas.texture())
      << "glyphs and sprites share the page";
  EXPECT_FALSE(atlas.texture().hasPixels()) << "no sprite and no glyph was drawn, so no page was made";
  EXPECT_EQ(Font::interfaceFont()->cachedGlyphs(), 0u);
}

}  // namespace
}  // namespace mb
