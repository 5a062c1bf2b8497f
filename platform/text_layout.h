#pragma once
// Places the glyphs of a string in a box: wrapping to the box's width (between any two
// CJK characters, at spaces between Latin words, never before closing punctuation such as
// "！" or "，"), line spacing, alignment, and an optional shrink to fit the box.
// Everything is in pixels with y down; pen positions are on the baseline.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace mb {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
  float size = 32.f;         // pixels per em
  TextAnchor anchor = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;   // times the font's line height
  bool wrap = true;          // false: lines break only at '\n'
  float minSize = 0.f;       // above 0 (and below `size`): shrink until the text fits the box
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  glm::vec2 pen{0.f};  // on the baseline, relative to the box's top-left
  bool missing = false;  // the font has no glyph: the box is drawn
};

struct TextLine {
  int first = 0;  // index into glyphs
  int count = 0;
  float width = 0.f;  // without trailing spaces
  float baseline = 0.f;
};

struct TextLayout {
  float size = 0.f;  // the size used (smaller than asked after shrinking to fit)
  std::vector<PlacedGlyph> glyphs;  // spaces and line breaks left out
  std::vector<TextLine> lines;
  glm::vec2 extent{0.f};  // widest line, height of all lines
  int missingGlyphs = 0;
};

// Lays `text` out in a box of `box` pixels; a missing glyph is reported once to the font.
TextLayout layoutText(Font& font, std::u32string_view text, glm::vec2 box,
                      const TextSettings& settings);

// Whether a line may break between `before` and `after`.
bool canBreakBetween(char32_t before, char32_t after);

}  // namespace mb
