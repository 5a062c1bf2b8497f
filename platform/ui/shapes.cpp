/*
 * Paints sprite images pixel by pixel from distances to an outline, measured in pixels and
 * negative inside. Each shape supplies such a distance, and coverage() turns it into alpha, so
 * edges blend over about one pixel at any image size. The plain shapes share whiteShape(), while
 * coin() runs its own loop because it mixes several colours.
 */
#include "platform/ui/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

namespace mb::ui_detail {

namespace {

// Coverage of a pixel whose centre is `d` pixels outside an edge (negative: inside).
float coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

// Only alpha varies. The colour stays white even where alpha is 0, so filtering across the edge
// brings in no dark fringe. A distance of 0.25 gives coverage 0.25 and alpha 64.
template <class Distance>
Image whiteShape(int w, int h, Distance distance) {
  Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float a = coverage(distance(glm::vec2(x + 0.5f, y + 0.5f)));
      img.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.f));
    }
  return img;
}

// Measures to a box shrunk by r on each side, then takes r off again, which rounds the corners.
// For a 64 pixel box with r = 20, the corner point has q = (20, 20), a length of 28.3 and so a
// distance of 8.3: outside. The min/max term gives the negative distances within the shrunk box. r
// must not exceed the smaller half size.
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - centre) - (half - r);
  return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Clamping t keeps the nearest point on the segment instead of the endless line. The ends must
// differ, or the division is by zero.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
  return glm::length(p - (a + ab * t));
}

// Signed distance to a five-pointed star, point up.
float starDistance(glm::vec2 p, glm::vec2 centre, float outer) {
  std::array<glm::vec2, 10> v;
  const float inner = outer * 0.4f;
  // Ten corners, 36 degrees apart, alternate between tip and notch. The first angle is -90
  // degrees, which points up because y grows downwards in the image.
  for (int i = 0; i < 10; ++i) {
    const float angle =
        -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    const float r = i % 2 == 0 ? outer : inner;
    v[i] = centre + r * glm::vec2(std::cos(angle), std::sin(angle));
  }
  float d = 1e9f;
  bool inside = false;
  // j trails i and begins at the last corner, which closes the outline.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, segmentDistance(p, v[j], v[i]));
    // Counts edges crossed by a ray going right from p; an odd count means inside. The first test
    // also rejects horizontal edges, so the division below never meets a zero height.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

Image whiteSquare(int size) {
  return Image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255)};
}

Image roundedPanel(int size, float radius) {
  const float half = static_cast<float>(size) * 0.5f;
  return whiteShape(size, size,
                    [&](glm::vec2 p) { return roundedBox(p, glm::vec2(half), glm::vec2(half), radius); });
}

Image circle(int diameter) {
  const float r = static_cast<float>(diameter) * 0.5f;
  return whiteShape(diameter, diameter, [&](glm::vec2 p) { return glm::length(p - glm::vec2(r)) - r; });
}

Image star(int diameter) {
  const float r = static_cast<float>(diameter) * 0.5f;
  // The star's points reach the top; its lower points sit above the bottom edge, so the
  // centre moves down a little to balance it in the square.
  const glm::vec2 centre(r, r * 1.08f);
  return whiteShape(diameter, diameter, [&](glm::vec2 p) { return starDistance(p, centre, r * 0.98f); });
}

// A radius of half the shorter side turns the two ends into half circles.
Image capsule(int width, int height) {
  const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
  return whiteShape(width, height,
                    [&](glm::vec2 p) { return roundedBox(p, half, half, std::min(half.x, half.y)); });
}

Image coin(int diameter) {
  const float r = static_cast<float>(diameter) * 0.5f;
  const glm::vec2 c(r);
  const glm::vec3 rim(0.80f, 0.53f, 0.08f), face(1.f, 0.80f, 0.22f), emboss(0.93f, 0.66f, 0.12f);
  Image img{diameter, diameter, std::vector<uint8_t>(static_cast<size_t>(diameter) * diameter * 4, 0)};
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const float dist = glm::length(p - c);
      // Alpha comes from the outer edge alone. The inner layers blend colour by their own
      // coverage, so their edges are smooth too, and transparent pixels outside still get the rim
      // colour.
      const float outer = coverage(dist - r);
      // Layers over the rim: the face, then a star pressed into it.
      glm::vec3 rgb = glm::mix(rim, face, coverage(dist - r * 0.8f));
      rgb = glm::mix(rgb, emboss, coverage(starDistance(p, c + glm::vec2(0, r * 0.04f), r * 0.5f)));
      uint8_t* px = &img.rgba[(static_cast<size_t>(y) * diameter + x) * 4];
      for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::lround(rgb[k] * 255.f));
      px[3] = static_cast<uint8_t>(std::lround(outer * 255.f));
    }
  return img;
}

}  // namespace mb::ui_detail
