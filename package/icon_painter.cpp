// Paints the game's icon — a stone bastion flying a red banner on a rounded sky-blue tile —
// at the sizes the desktop asks for, into assets/icons/merge-bastion-SIZE.png.
//
//   merge-bastion-icon FOLDER [SIZE...]      (default sizes: 48 64 128 256)
//
// Every shape is a signed distance in icon units (0..1 across the tile, y down), so each size
// is drawn afresh rather than scaled: outlines keep a bold width at 48 px. Each pixel averages
// 4×4 samples.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/png.h"

namespace {

using glm::vec2;
using glm::vec4;

float box(vec2 p, vec2 centre, vec2 half) {
  const vec2 d = glm::abs(p - centre) - half;
  return glm::length(glm::max(d, vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f);
}
float roundedBox(vec2 p, vec2 centre, vec2 half, float radius) {
  return box(p, centre, half - vec2(radius)) - radius;
}
float circle(vec2 p, vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// Distance to a closed polygon, negative inside.
float polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1.f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

vec4 rgb(unsigned hex) {
  return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, 1.f};
}

// `top` over `under`, both straight (not premultiplied) colours.
vec4 over(vec4 under, vec4 top) {
  const float a = top.a + under.a * (1.f - top.a);
  if (a <= 0.f) return vec4(0.f);
  const glm::vec3 c = (glm::vec3(top) * top.a + glm::vec3(under) * under.a * (1.f - top.a)) / a;
  return {c, a};
}

// A shape filled with `fill` inside a dark rim `rim` wide.
vec4 outlined(vec4 under, float distance, vec4 fill, float rim) {
  if (distance > 0.f) return under;
  return over(under, distance > -rim ? rgb(0x23180f) : fill);
}

// The icon's colour at `p`, in icon units.
vec4 sample(vec2 p) {
  vec4 c(0.f);  // transparent outside the tile

  // The tile: sky blue at the top, deep blue below, with a navy rim.
  const float tile = roundedBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.2f);
  if (tile <= 0.f) {
    const vec4 sky = glm::mix(rgb(0x5cc2ff), rgb(0x1a56b8), std::clamp((p.y - 0.05f) / 0.9f, 0.f, 1.f));
    c = tile > -0.025f ? rgb(0x0d2a5c) : sky;
  }
  // Grass the bastion stands on.
  const float hill = std::max(circle(p, {0.5f, 1.5f}, 0.72f), tile + 0.025f);
  if (hill <= 0.f) c = rgb(0x3fae4a);

  // The banner on its pole, behind the walls.
  c = outlined(c, box(p, {0.5f, 0.2f}, {0.022f, 0.13f}), rgb(0x6b4a2b), 0.018f);
  c = outlined(c, polygon(p, {{0.515f, 0.08f}, {0.515f, 0.235f}, {0.74f, 0.158f}}), rgb(0xe8322c), 0.022f);

  // The bastion: a wide keep with three merlons, lit from the left.
  float walls = box(p, {0.5f, 0.62f}, {0.235f, 0.25f});
  for (const float x : {0.325f, 0.5f, 0.675f}) walls = std::min(walls, box(p, {x, 0.34f}, {0.06f, 0.07f}));
  const vec4 stone = p.x < 0.5f ? rgb(0xf3d295) : rgb(0xd8a862);
  c = outlined(c, walls, stone, 0.03f);
  // The arched gate.
  const float gate = std::min(box(p, {0.5f, 0.8f}, {0.085f, 0.085f}), circle(p, {0.5f, 0.715f}, 0.085f));
  c = outlined(c, std::max(gate, walls), rgb(0x5a3219), 0.022f);
  // Two arrow slits.
  for (const float x : {0.37f, 0.63f})
    if (box(p, {x, 0.52f}, {0.022f, 0.06f}) <= 0.f) c = rgb(0x23180f);
  return c;
}

mb::Image paint(int size) {
  mb::Image image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<size_t>(size) * size * 4);
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 premultiplied(0.f);
      float alpha = 0.f;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const vec2 p((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size);
          const vec4 s = sample(p);
          premultiplied += glm::vec3(s) * s.a;
          alpha += s.a;
        }
      }
      constexpr float n = kSamples * kSamples;
      const glm::vec3 colour = alpha > 0.f ? premultiplied / alpha : glm::vec3(0.f);
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(colour[i], 0.f, 1.f) * 255.f));
      out[3] = static_cast<uint8_t>(std::lround(alpha / n * 255.f));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: merge-bastion-icon FOLDER [SIZE...]\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int size = 0;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "merge-bastion-icon: a size is a number of pixels from 16 to 1024, not '%s'\n",
                   argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  if (sizes.empty()) sizes = {48, 64, 128, 256};
  for (const int size : sizes) {
    const std::string file = folder + "/merge-bastion-" + std::to_string(size) + ".png";
    std::string error;
    if (!mb::writePng(paint(size), file, error)) {
      std::fprintf(stderr, "merge-bastion-icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
