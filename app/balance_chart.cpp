/*
 * Paints the whole picture into one RGBA pixel buffer. drawBalanceChart first derives a horizontal
 * scale and two vertical ones from the levels, then works from back to front: target band, grid,
 * tick labels, axes, curves, legend. Lines, rectangles and text all end in Canvas::dot, the one
 * place that clips and sets a pixel's colour. Later calls overwrite earlier ones, so the order of
 * the drawing calls decides what stays visible.
 */
#include "app/balance_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace mb::app {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBackground{250, 250, 247}, kAxis{40, 40, 40}, kGrid{222, 222, 218}, kWin{32, 120, 200},
    kArmy{40, 160, 70}, kWave{210, 60, 50}, kAttempts{150, 110, 200}, kBand{226, 238, 250};

// 5 × 7 glyphs, one byte per row, the high five bits of each from left to right.
struct Glyph {
  char c;
  std::array<uint8_t, 7> rows;
};

constexpr Glyph kFont[] = {
    {'0', {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70}}, {'1', {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70}},
    {'2', {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xF8}}, {'3', {0xF8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70}},
    {'4', {0x10, 0x30, 0x50, 0x90, 0xF8, 0x10, 0x10}}, {'5', {0xF8, 0x80, 0xF0, 0x08, 0x08, 0x88, 0x70}},
    {'6', {0x30, 0x40, 0x80, 0xF0, 0x88, 0x88, 0x70}}, {'7', {0xF8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40}},
    {'8', {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70}}, {'9', {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60}},
    {'A', {0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}}, {'B', {0xF0, 0x88, 0x88, 0xF0, 0x88, 0x88, 0xF0}},
    {'C', {0x70, 0x88, 0x80, 0x80, 0x80, 0x88, 0x70}}, {'D', {0xE0, 0x90, 0x88, 0x88, 0x88, 0x90, 0xE0}},
    {'E', {0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0xF8}}, {'F', {0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0x80}},
    {'G', {0x70, 0x88, 0x80, 0xB8, 0x88, 0x88, 0x78}}, {'H', {0x88, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}},
    {'I', {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x70}}, {'J', {0x38, 0x10, 0x10, 0x10, 0x10, 0x90, 0x60}},
    {'K', {0x88, 0x90, 0xA0, 0xC0, 0xA0, 0x90, 0x88}}, {'L', {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xF8}},
    {'M', {0x88, 0xD8, 0xA8, 0xA8, 0x88, 0x88, 0x88}}, {'N', {0x88, 0x88, 0xC8, 0xA8, 0x98, 0x88, 0x88}},
    {'O', {0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70}}, {'P', {0xF0, 0x88, 0x88, 0xF0, 0x80, 0x80, 0x80}},
    {'Q', {0x70, 0x88, 0x88, 0x88, 0xA8, 0x90, 0x68}}, {'R', {0xF0, 0x88, 0x88, 0xF0, 0xA0, 0x90, 0x88}},
    {'S', {0x78, 0x80, 0x80, 0x70, 0x08, 0x08, 0xF0}}, {'T', {0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
    {'U', {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70}}, {'V', {0x88, 0x88, 0x88, 0x88, 0x88, 0x50, 0x20}},
    {'W', {0x88, 0x88, 0x88, 0xA8, 0xA8, 0xA8, 0x50}}, {'X', {0x88, 0x88, 0x50, 0x20, 0x50, 0x88, 0x88}},
    {'Y', {0x88, 0x88, 0x88, 0x50, 0x20, 0x20, 0x20}}, {'Z', {0xF8, 0x08, 0x10, 0x20, 0x40, 0x80, 0xF8}},
    {'%', {0xC0, 0xC8, 0x10, 0x20, 0x40, 0x98, 0x18}}, {'-', {0x00, 0x00, 0x00, 0xF8, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x60}}, {'(', {0x10, 0x20, 0x40, 0x40, 0x40, 0x20, 0x10}},
    {')', {0x40, 0x20, 0x10, 0x10, 0x10, 0x20, 0x40}}, {'/', {0x00, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00}},
    {':', {0x00, 0x60, 0x60, 0x00, 0x60, 0x60, 0x00}},
};

class Canvas {
 public:
  Canvas(int w, int h) {
    image_.width = w;
    image_.height = h;
    // The buffer needs its full size before fill runs, because dot checks only width and height
    // before it indexes. At four bytes per pixel, 1400 × 820 takes 4,592,000.
    image_.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    fill(0, 0, w, h, kBackground);
  }
  void dot(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    uint8_t* p =
        &image_
             .rgba[(static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
  // x1 and y1 are exclusive: 0 to w covers exactly w columns, and an end at or before its start
  // paints nothing.
  void fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) dot(x, y, c);
  }
  // A line `width` pixels thick (Bresenham, a square brush).
  void line(double ax, double ay, double bx, double by, Rgb c, int width = 1) {
    int x0 = static_cast<int>(std::lround(ax)), y0 = static_cast<int>(std::lround(ay));
    const int x1 = static_cast<int>(std::lround(bx)), y1 = static_cast<int>(std::lround(by));
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The brush offsets: width 1 gives 0 to 0, width 2 gives 0 to 1 and width 3 gives -1 to 1, so
    // an even width leans right and down.
    const int lo = -(width - 1) / 2, hi = width / 2;
    for (;;) {
      for (int oy = lo; oy <= hi; ++oy)
        for (int ox = lo; ox <= hi; ++ox) dot(x0 + ox, y0 + oy, c);
      if (x0 == x1 && y0 == y1) break;
      // err tracks how far the pixel path has strayed from the true line. Both tests use the value
      // from before either step, so one round can move diagonally.
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // Text in the 5 × 7 font at `scale` pixels per dot; unknown characters leave a gap.
  void text(int x, int y, const std::string& s, Rgb c, int scale = 2) {
    // Each glyph dot becomes a square of scale × scale pixels, and 0x80 >> col tests a row's bits
    // from the left. The font has no lower-case letters, so they come out as gaps too.
    for (char ch : s) {
      for (const Glyph& g : kFont)
        if (g.c == ch)
          for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
              if (g.rows[static_cast<size_t>(row)] & (0x80 >> col))
                fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
      // Five glyph columns and one of space; textWidth counts the same six, so the two must change
      // together.
      x += 6 * scale;
    }
  }
  static int textWidth(const std::string& s, int scale = 2) { return static_cast<int>(s.size()) * 6 * scale; }
  Image take() { return std::move(image_); }

 private:
  Image image_;
};

std::string powerLabel(double v) {
  if (v >= 1e6) return std::to_string(static_cast<int>(v / 1e6)) + "M";
  if (v >= 1e3) return std::to_string(static_cast<int>(v / 1e3)) + "K";
  return std::to_string(static_cast<int>(v));
}

}  // namespace

Image drawBalanceChart(const std::vector<BalanceChartLevel>& levels) {
  constexpr int W = 1400, H = 820, left = 90, right = 90, top = 110, bottom = 70;
  Canvas canvas(W, H);
  const int plotW = W - left - right, plotH = H - top - bottom;
  // The last entry is taken as the highest level, so the list must be in ascending order. An empty
  // list still gets axes and a scale for level 1.
  const int lastLevel = levels.empty() ? 1 : std::max(1, levels.back().level);
  // The inner max avoids a division by zero when level 1 is the only one.
  auto xOf = [&](double level) { return left + (level - 1) / std::max(1, lastLevel - 1) * plotW; };
  // Image rows grow downwards, hence 1 - rate: 0.7 lands at 110 + 0.3 × 640 = 302. Rates outside 0
  // to 1 stick to the plot's edge.
  auto yRate = [&](double rate) { return top + (1.0 - std::clamp(rate, 0.0, 1.0)) * plotH; };
  // The power scale: decades from 1 to the first power of ten above every value.
  double maxPower = 10;
  for (const auto& l : levels) maxPower = std::max({maxPower, l.armyPower, l.wavePower});
  // A highest value of 2500 has a log10 of about 3.4, which gives four decades, up to 10K.
  const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(maxPower))));
  // Powers below 1 count as 1 and lie on the bottom axis, since the logarithm of 0 is not finite.
  // With four decades, 100 sits halfway up, at 110 + 0.5 × 640 = 430.
  auto yPower = [&](double p) { return top + (1.0 - std::log10(std::max(p, 1.0)) / decades) * plotH; };

  canvas.text(left, 18, "MERGE BASTION BALANCE: PER LEVEL", kAxis, 3);
  // The target band for the win rate past the first levels: 55 to 70 %.
  canvas.fill(left + 1, static_cast<int>(yRate(0.70)), left + plotW, static_cast<int>(yRate(0.55)), kBand);
  for (int pct = 0; pct <= 100; pct += 10) {
    const int y = static_cast<int>(yRate(pct / 100.0));
    canvas.line(left, y, left + plotW, y, kGrid);
    const std::string label = std::to_string(pct) + "%";
    canvas.text(left - 10 - Canvas::textWidth(label), y - 7, label, kWin);
  }
  for (int d = 0; d <= decades; ++d) {
    const int y = static_cast<int>(yPower(std::pow(10.0, d)));
    canvas.line(left + plotW - 6, y, left + plotW, y, kAxis);
    canvas.text(left + plotW + 10, y - 7, powerLabel(std::pow(10.0, d)), kAxis);
  }
  // Thins out the labels: 100 levels show 1, 10, 20 and so on, 30 levels show 1, 5, 10 and so on,
  // and up to 20 levels show each one.
  const int step = lastLevel > 60 ? 10 : lastLevel > 20 ? 5 : 1;
  for (int lv = 1; lv <= lastLevel; ++lv) {
    if (lv != 1 && lv % step != 0) continue;
    const int x = static_cast<int>(xOf(lv));
    canvas.line(x, top, x, top + plotH, kGrid);
    const std::string label = std::to_string(lv);
    canvas.text(x - Canvas::textWidth(label) / 2, top + plotH + 10, label, kAxis);
  }
  canvas.text(left + plotW / 2 - Canvas::textWidth("LEVEL") / 2, top + plotH + 36, "LEVEL", kAxis);
  canvas.line(left, top, left, top + plotH, kAxis, 2);
  canvas.line(left + plotW, top, left + plotW, top + plotH, kAxis, 2);
  canvas.line(left, top + plotH, left + plotW, top + plotH, kAxis, 2);

  // Joins neighbouring entries with straight segments, so a level missing from the list is
  // bridged, not dropped to zero. A single entry has no segment and shows as a 5 × 5 square.
  auto curve = [&](auto value, auto yOf, Rgb colour, int width) {
    for (size_t i = 1; i < levels.size(); ++i)
      canvas.line(xOf(levels[i - 1].level), yOf(value(levels[i - 1])), xOf(levels[i].level),
                  yOf(value(levels[i])), colour, width);
    if (levels.size() == 1)
      canvas.fill(left - 2, static_cast<int>(yOf(value(levels[0]))) - 2, left + 3,
                  static_cast<int>(yOf(value(levels[0]))) + 3, colour);
  };
  // The win rate comes last and thickest, so the other curves cannot cover it. On its scale three
  // attempts plot at the height of 30 %, and more than ten stay at the top edge.
  curve([](const BalanceChartLevel& l) { return l.armyPower; }, yPower, kArmy, 2);
  curve([](const BalanceChartLevel& l) { return l.wavePower; }, yPower, kWave, 2);
  // The most attempts a career needed, on the win-rate scale read as 0 to 10 attempts.
  curve([](const BalanceChartLevel& l) { return l.attemptsMax / 10.0; }, yRate, kAttempts, 1);
  curve([](const BalanceChartLevel& l) { return l.firstTryWinRate; }, yRate, kWin, 3);

  // The legend, one swatch and label per curve, above the plot.
  struct Entry {
    Rgb colour;
    const char* label;
  };
  int x = left;
  for (const Entry& e : {Entry{kWin, "WIN RATE 1ST TRY"}, Entry{kAttempts, "MOST ATTEMPTS (10% EACH)"},
                         Entry{kArmy, "ARMY DPS (RIGHT)"}, Entry{kWave, "WAVE POWER (RIGHT)"},
                         Entry{kBand, "TARGET 55-70%"}}) {
    canvas.fill(x, 70, x + 24, 84, e.colour);
    canvas.text(x + 30, 71, e.label, kAxis);
    // Swatch and gap take 30 pixels, then the label, then 24 of space. The last label ends at x =
    // 1380 of 1400, so longer labels would be clipped at the edge.
    x += 30 + Canvas::textWidth(e.label) + 24;
  }
  return canvas.take();
}

}  // namespace mb::app
