#include "platform/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

namespace mb {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Ideographs, kana, hangul and full-width forms: text that breaks between characters.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that must not start a line, and ones that must not end it.
bool closesPhrase(char32_t c) {
  static constexpr std::u32string_view kClosing = U"！？。，、；：）》」』】〕〉％!?.,;:)]}%…·ー～";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool opensPhrase(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（《「『【〔〈([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

struct Lines {
  std::vector<std::pair<size_t, size_t>> ranges;  // [begin, end) into the text
};

// Greedy line filling; spaces at a wrap are dropped.
Lines breakLines(const Font& font, std::u32string_view text, float width, float size, bool wrap) {
  Lines out;
  const size_t n = text.size();
  size_t start = 0;
  float x = 0.f;
  size_t lastBreak = 0;  // where the next line would start; 0: nowhere yet
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      out.ranges.emplace_back(start, i);
      start = i + 1, x = 0.f, lastBreak = 0;
      continue;
    }
    float adv = font.advance(c, size);
    if (i > start) adv += font.kerning(text[i - 1], c, size);
    if (wrap && i > start && !isSpace(c) && x + adv > width + 0.01f) {
      const size_t end = lastBreak > start ? lastBreak : i;
      out.ranges.emplace_back(start, end);
      start = end;
      while (start < n && isSpace(text[start])) ++start;
      x = 0.f, lastBreak = 0;
      i = start - 1;  // lay the carried-over characters out again on the new line
      continue;
    }
    x += adv;
    if (i + 1 < n && canBreakBetween(c, text[i + 1])) lastBreak = i + 1;
  }
  // The last line, unless a wrap swallowed the trailing spaces.
  if (start < n || out.ranges.empty() || text[n - 1] == U'\n') out.ranges.emplace_back(start, n);
  return out;
}

TextLayout layoutAt(Font& font, std::u32string_view text, glm::vec2 box, const TextSettings& settings,
                    float size) {
  TextLayout layout;
  layout.size = size;
  const Lines lines = breakLines(font, text, std::max(box.x, 0.f), size, settings.wrap);
  const float ascent = font.ascent(size), descent = font.descent(size);
  const float lineStep = font.lineHeight(size) * settings.lineSpacing;
  const int column = static_cast<int>(settings.anchor) % 3;
  const int row = static_cast<int>(settings.anchor) / 3;

  const size_t lineCount = lines.ranges.size();
  layout.extent.y = lineCount == 0 ? 0.f : lineStep * static_cast<float>(lineCount - 1) + ascent + descent;
  const float top = row == 0 ? 0.f : row == 1 ? (box.y - layout.extent.y) * 0.5f : box.y - layout.extent.y;
  for (size_t li = 0; li < lineCount; ++li) {
    auto [begin, end] = lines.ranges[li];
    TextLine line;
    line.first = static_cast<int>(layout.glyphs.size());
    line.baseline = top + ascent + lineStep * static_cast<float>(li);
    // Pen positions from the line's start, then shifted by the alignment.
    float x = 0.f, inkEnd = 0.f;
    for (size_t i = begin; i < end; ++i) {
      const char32_t c = text[i];
      if (i > begin) x += font.kerning(text[i - 1], c, size);
      if (!isSpace(c)) {
        PlacedGlyph g;
        g.codepoint = c;
        g.pen = {x, line.baseline};
        g.missing = !font.hasGlyph(c);
        if (g.missing) {
          ++layout.missingGlyphs;
          font.reportMissing(c);
        }
        layout.glyphs.push_back(g);
      }
      x += font.advance(c, size);
      if (!isSpace(c)) inkEnd = x;
    }
    line.width = inkEnd;
    line.count = static_cast<int>(layout.glyphs.size()) - line.first;
    const float shift = column == 0 ? 0.f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    for (int g = line.first; g < line.first + line.count; ++g) layout.glyphs[g].pen.x += shift;
    layout.extent.x = std::max(layout.extent.x, line.width);
    layout.lines.push_back(line);
  }
  return layout;
}

bool fits(const TextLayout& l, glm::vec2 box) {
  return l.extent.y <= box.y + 0.01f && l.extent.x <= box.x + 0.01f;
}

}  // namespace

bool canBreakBetween(char32_t before, char32_t after) {
  if (isSpace(after)) return false;  // break after the run of spaces, not inside it
  if (closesPhrase(after) || opensPhrase(before)) return false;
  if (isSpace(before)) return true;
  return isCjk(before) || isCjk(after);
}

TextLayout layoutText(Font& font, std::u32string_view text, glm::vec2 box, const TextSettings& settings) {
  const float size = std::max(settings.size, 0.f);
  TextLayout best = layoutAt(font, text, box, settings, size);
  const float minSize = settings.minSize;
  if (minSize <= 0.f || minSize >= size || fits(best, box)) return best;
  // The largest size that fits, to a tenth of a pixel.
  float lo = minSize, hi = size;
  TextLayout atLo = layoutAt(font, text, box, settings, lo);
  if (!fits(atLo, box)) return atLo;
  while (hi - lo > 0.1f) {
    const float mid = (lo + hi) * 0.5f;
    TextLayout m = layoutAt(font, text, box, settings, mid);
    if (fits(m, box)) {
      lo = mid;
      atLo = std::move(m);
    } else {
      hi = mid;
    }
  }
  return atLo;
}

}  // namespace mb
