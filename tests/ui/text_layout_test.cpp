/*
 * Checks that UTF-8 decoding replaces malformed bytes and that laid-out text wraps, aligns, spaces
 * and shrinks as asked. The layout cases go through lay, which runs layoutText on the shared
 * interface font, and widthOf reuses it to measure a string. Box widths and expected positions
 * come from those measurements or from the font's own ascent, descent and line height, so they
 * follow the font's metrics. The missing-glyph cases load a font of their own and call layoutText
 * directly, because they count log lines that a shared font could already have used up.
 */
#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace mb {
namespace {

// Text size that also serves as one em: widths given in ems are multiplied by it, so 3.5 ems make
// a 140-pixel box.
constexpr float kSize = 40.f;

Font& font() { return *Font::interfaceFont(); }

// A size left at the TextSettings default is replaced with kSize, even when the caller set that
// same value on purpose. The other settings pass through unchanged.
TextLayout lay(std::u32string_view text, glm::vec2 box, TextSettings s = {}) {
  if (s.size == TextSettings{}.size) s.size = kSize;
  return layoutText(font(), text, box, s);
}

// The characters of each line, spaces and breaks left out.
std::vector<std::u32string> lineTexts(const TextLayout& l) {
  std::vector<std::u32string> out;
  for (const TextLine& line : l.lines) {
    std::u32string s;
    // first and count select a line's run out of the layout's one flat glyph list, so the indices
    // run on from line to line.
    for (int i = line.first; i < line.first + line.count; ++i) s.push_back(l.glyphs[i].codepoint);
    out.push_back(s);
  }
  return out;
}

// The box is a million units each way, so nothing wraps and the extent is the natural width of the
// text.
float widthOf(std::u32string_view text) { return lay(text, {1e6f, 1e6f}).extent.x; }

TEST(Utf8, DecodesAndReplacesEachMalformedSequenceOnce) {
  struct Case {
    std::string bytes;
    std::u32string expected;
    int errors;
  };
  const std::vector<Case> cases = {
      {"第 3 关", U"第 3 关", 0},
      {"金币不足！", U"金币不足！", 0},
      {"a\xFF" "b", U"a\uFFFDb", 1},                  // a byte that never starts a sequence
      {"\x80\x80", U"\uFFFD\uFFFD", 2},               // stray continuation bytes
      {"\xE9\x87", U"\uFFFD", 1},                     // truncated at the end
      {"\xE9\x87" "x", U"\uFFFDx", 1},                // truncated before ASCII
      {"\xC0\xAF", U"\uFFFD", 1},                     // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD", 1},                 // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD", 1},             // past U+10FFFF
      {"\xF0\x9F\x8E\x81", U"\U0001F381", 0},         // four bytes
  };
  for (const Case& c : cases) {
    // Starting at -1 makes a decode that leaves the count unwritten fail, even where no errors are
    // expected.
    int errors = -1;
    EXPECT_EQ(decodeUtf8(c.bytes, &errors), c.expected) << c.bytes;
    EXPECT_EQ(errors, c.errors) << c.bytes;
    // Only well-formed input survives the round trip. A replaced sequence has lost its bytes, and
    // encoding U+FFFD would give EF BF BD instead.
    if (c.errors == 0) {
      EXPECT_EQ(encodeUtf8(c.expected), c.bytes);
    }
  }
}

TEST(Utf8, AStringWithBadBytesLogsOneLine) {
  LogCapture logs;
  const std::u32string text = decodeUtf8Logged("金\xFF\xFE币\x80");
  // Three bad bytes give three replacements but share one log line, since logging is per string.
  EXPECT_EQ(text, U"金\uFFFD\uFFFD币\uFFFD");
  EXPECT_EQ(logs.count(LogLevel::Error, "malformed UTF-8"), 1);
  decodeUtf8Logged("金币");
  EXPECT_EQ(logs.lines().size(), 1u) << "good text logs nothing";
}

TEST(TextLayout, ChineseStringsFindEveryGlyphAndMeasureAboutOneEmEach) {
  LogCapture logs;
  for (std::u32string_view text : {U"第 3 关", U"金币不足！", U"开始游戏", U"升级失败，请稍后再试。"}) {
    const TextLayout l = lay(text, {2000, 200});
    EXPECT_EQ(l.missingGlyphs, 0) << encodeUtf8(text);
    for (const PlacedGlyph& g : l.glyphs) EXPECT_FALSE(g.missing) << static_cast<uint32_t>(g.codepoint);
    ASSERT_EQ(l.lines.size(), 1u);
  }
  EXPECT_EQ(logs.count(LogLevel::Error, "glyph"), 0);
  // Ideographs are one em wide; the digit and the spaces are narrower.
  EXPECT_NEAR(widthOf(U"金币不足！"), 5 * kSize, 0.3f * kSize);
  const float level = widthOf(U"第 3 关");
  // The two ideographs take 80 of the width, so the digit and two spaces together must add between
  // 20 and 80.
  EXPECT_GT(level, 2.5f * kSize);
  EXPECT_LT(level, 4.f * kSize);
  EXPECT_LT(widthOf(U"3"), 0.8f * kSize);
}

TEST(TextLayout, WrapsBetweenIdeographsAtSpacesAndNeverBeforeClosingPunctuation) {
  struct Case {
    const char* what;
    std::u32string text;
    float width;  // in ems
    std::vector<std::u32string> lines;
  };
  // The widths fall between two character counts. At 4.2 ems the box is 168 wide: four ideographs
  // take 160, but the mark would need 200, so 足 moves down to stay with it. At 4.5 ems the comma
  // pulls 败 down in the same way.
  const std::vector<Case> cases = {
      {"ideographs", U"金币不足金币不足", 3.5f, {U"金币不", U"足金币", U"不足"}},
      {"full-width mark stays with its word", U"金币不足！", 4.2f, {U"金币不", U"足！"}},
      {"comma stays too", U"升级失败，请稍后", 4.5f, {U"升级失", U"败，请稍", U"后"}},
      {"newline", U"第 3 关\n开始", 20.f, {U"第3关", U"开始"}},
      {"no wrap needed", U"开始", 20.f, {U"开始"}},
  };
  for (const Case& c : cases) {
    const TextLayout l = lay(c.text, {c.width * kSize, 1000});
    EXPECT_EQ(lineTexts(l), c.lines) << c.what;
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, c.width * kSize + 0.01f) << c.what;
  }

  // Latin breaks at spaces only: the box holds "merge the" but not "merge the bastion".
  const float fits = widthOf(U"merge the") + 2.f;
  // The expected first line reads "mergethe" because lineTexts leaves out the space.
  EXPECT_EQ(lineTexts(lay(U"merge the bastion", {fits, 1000})),
            (std::vector<std::u32string>{U"mergethe", U"bastion"}));
  // A word wider than the box is cut rather than overflowing forever.
  const TextLayout cut = lay(U"aaaaaaaaaaaa", {widthOf(U"aaaa") + 1.f, 1000});
  // Twelve equal letters at four to a line give three lines.
  EXPECT_EQ(cut.lines.size(), 3u);
  // Without wrapping only newlines break.
  TextSettings noWrap;
  noWrap.wrap = false;
  // Eight ideographs need about 320 in a box 40 wide, and still stay on one line.
  EXPECT_EQ(lay(U"金币不足金币不足", {kSize, 1000}, noWrap).lines.size(), 1u);
}

TEST(TextLayout, AlignsInNineWays) {
  const glm::vec2 box{400, 300};
  const std::u32string text = U"关卡";
  const float w = widthOf(text);
  const float ascent = font().ascent(kSize);
  // Height of a single line. The descent is a positive distance below the baseline, so it is
  // added.
  const float h = ascent + font().descent(kSize);
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  };
  // Expected pen positions are baselines, not top edges: each is the top of the text block plus
  // the ascent. With w at 80, the centred x is 160 and the right-aligned x is 320.
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, ascent},
      {TextAnchor::UpperCenter, (400 - w) / 2, ascent},
      {TextAnchor::UpperRight, 400 - w, ascent},
      {TextAnchor::MiddleLeft, 0, (300 - h) / 2 + ascent},
      {TextAnchor::MiddleCenter, (400 - w) / 2, (300 - h) / 2 + ascent},
      {TextAnchor::MiddleRight, 400 - w, (300 - h) / 2 + ascent},
      {TextAnchor::LowerLeft, 0, 300 - h + ascent},
      {TextAnchor::LowerCenter, (400 - w) / 2, 300 - h + ascent},
      {TextAnchor::LowerRight, 400 - w, 300 - h + ascent},
  };
  for (const Case& c : cases) {
    TextSettings s;
    s.anchor = c.anchor;
    const TextLayout l = lay(text, box, s);
    // Fatal, because the first glyph is read right after.
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_NEAR(l.glyphs[0].pen.x, c.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(l.glyphs[0].pen.y, c.baseline, 0.01f) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayout, LineSpacingAndShrinkingToFit) {
  TextSettings s;
  s.lineSpacing = 1.5f;
  const TextLayout two = lay(U"开始\n游戏", {1000, 1000}, s);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_NEAR(two.lines[1].baseline - two.lines[0].baseline, font().lineHeight(kSize) * 1.5f, 0.01f);

  // Twelve ideographs in a box that holds four at full size on one line.
  const glm::vec2 box{4 * kSize, font().lineHeight(kSize)};
  // Twelve ideographs need about 480 against a width of 160, so at full size they wrap past the
  // one-line height.
  EXPECT_GT(lay(U"金币不足金币不足金币不足", box).extent.y, box.y);
  // Clears the 1.5 line spacing so that it does not carry over into the shrinking case.
  s = {};
  s.minSize = 8.f;
  const TextLayout fit = lay(U"金币不足金币不足金币不足", box, s);
  EXPECT_LT(fit.size, kSize);
  EXPECT_GE(fit.size, 8.f);
  EXPECT_LE(fit.extent.y, box.y + 0.01f);
  EXPECT_LE(fit.extent.x, box.x + 0.01f);
}

TEST(TextLayout, AMissingGlyphIsABoxAndLoggedOncePerCodePoint) {
  LogCapture logs;
  auto fresh = Font::load(Font::kInterfaceFontFile);  // its own once-per-code-point record
  const char32_t privateUse = 0xE123;  // no font has a glyph here
  ASSERT_FALSE(fresh->hasGlyph(privateUse));
  const std::u32string text = {U'金', privateUse, U'币', privateUse};
  TextSettings s;
  s.size = kSize;
  for (int i = 0; i < 3; ++i) {
    // Calls layoutText directly because lay is tied to the shared font. Three layouts with two
    // private-use characters each meet the gap six times, yet only one line may be logged.
    const TextLayout l = layoutText(*fresh, text, {1000, 100}, s);
    EXPECT_EQ(l.missingGlyphs, 2);
    EXPECT_TRUE(l.glyphs[1].missing);
  }
  EXPECT_EQ(logs.count(LogLevel::Error, "U+E123"), 1);
}

TEST(TextLayout, AMissingFontFileStillLaysOutBoxes) {
  LogCapture logs;
  auto broken = Font::load("/nonexistent/font.ttf");
  EXPECT_FALSE(broken->valid());
  EXPECT_EQ(logs.count(LogLevel::Error, "/nonexistent/font.ttf"), 1);
  TextSettings s;
  s.size = 20;
  const TextLayout l = layoutText(*broken, U"金币", {1000, 100}, s);
  EXPECT_EQ(l.missingGlyphs, 2);
  EXPECT_GT(l.extent.x, 0.f);
  // Asking for a glyph directly must also yield a drawable box, without adding to the log.
  const AtlasGlyph& g = broken->glyph(U'金', 20);
  EXPECT_TRUE(g.missing);
  EXPECT_NE(g.texture, nullptr) << "the box has ink";
  EXPECT_EQ(logs.lines().size(), 1u) << "the load said it all";
}

}  // namespace
}  // namespace mb
