#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sprite_atlas.h"
#include "platform/ui.h"
#include "platform/ui/mesh.h"

namespace mb {

namespace {

using ui_detail::MeshWriter;

// The sprite's texture coordinates at a point of the rect.
glm::vec2 uvAt(const UiRect& r, const glm::vec4& uv, glm::vec2 p) {
  const glm::vec2 t = (p - r.min) / glm::max(r.size(), glm::vec2(1e-6f));
  return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

void sliced(MeshWriter& out, const UiRect& r, const Sprite& sprite, glm::vec2 pixelScale, float sliceScale,
            const glm::vec4& color) {
  // Borders in window pixels, shrunk together when the rect is smaller than they are.
  float left = sprite.border.x * pixelScale.x * sliceScale,
        right = sprite.border.z * pixelScale.x * sliceScale;
  float top = sprite.border.y * pixelScale.y * sliceScale,
        bottom = sprite.border.w * pixelScale.y * sliceScale;
  if (left + right > r.width() && left + right > 0.f) {
    const float f = r.width() / (left + right);
    left *= f, right *= f;
  }
  if (top + bottom > r.height() && top + bottom > 0.f) {
    const float f = r.height() / (top + bottom);
    top *= f, bottom *= f;
  }
  const glm::vec4 uv = sprite.uv;
  const glm::vec2 perPixel{(uv.z - uv.x) / sprite.size.x, (uv.w - uv.y) / sprite.size.y};
  const std::array<float, 4> xs{r.min.x, r.min.x + left, r.max.x - right, r.max.x};
  const std::array<float, 4> ys{r.min.y, r.min.y + top, r.max.y - bottom, r.max.y};
  const std::array<float, 4> us{uv.x, uv.x + sprite.border.x * perPixel.x,
                                uv.z - sprite.border.z * perPixel.x, uv.z};
  const std::array<float, 4> vs{uv.y, uv.y + sprite.border.y * perPixel.y,
                                uv.w - sprite.border.w * perPixel.y, uv.w};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      out.quad({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, {us[x], vs[y], us[x + 1], vs[y + 1]}, color);
}

void horizontalFill(MeshWriter& out, UiRect r, glm::vec4 uv, float amount, bool fromRight,
                    const glm::vec4& color) {
  const float w = r.width() * amount, du = (uv.z - uv.x) * amount;
  if (fromRight) {
    r.min.x = r.max.x - w;
    uv.x = uv.z - du;
  } else {
    r.max.x = r.min.x + w;
    uv.z = uv.x + du;
  }
  out.quad(r, uv, color);
}

// A sweep around the centre, measured on the rect as if it were square, starting from the
// middle of one side; each triangle runs from the centre to two points of the outline.
void radialFill(MeshWriter& out, const UiRect& r, const glm::vec4& uv, float amount, int origin,
                bool clockwise, const glm::vec4& color) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Angles in window space (y down), where increasing angles turn clockwise on screen.
  static constexpr std::array<float, 4> kStart{pi / 2, 0.f, -pi / 2, pi};  // bottom, right, top, left
  const float a0 = kStart[static_cast<size_t>(std::clamp(origin, 0, 3))];
  const float sweep = amount * 2.f * pi * (clockwise ? 1.f : -1.f);
  const float a1 = a0 + sweep;
  std::vector<float> angles{a0};
  // The outline's corners passed on the way.
  const float lo = std::min(a0, a1), hi = std::max(a0, a1);
  std::vector<float> corners;
  for (int k = -2; k <= 2; ++k)
    for (float c : {-3 * pi / 4, -pi / 4, pi / 4, 3 * pi / 4}) {
      const float a = c + static_cast<float>(k) * 2.f * pi;
      if (a > lo + 1e-6f && a < hi - 1e-6f) corners.push_back(a);
    }
  std::sort(corners.begin(), corners.end());
  if (!clockwise) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(a1);

  const glm::vec2 c = r.center(), half = r.size() * 0.5f;
  auto outline = [&](float a) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    const glm::vec2 q = d / std::max(std::abs(d.x), std::abs(d.y));
    return c + q * half;
  };
  const uint32_t centre = out.vertex(c, uvAt(r, uv, c), color);
  glm::vec2 prev = outline(angles[0]);
  uint32_t prevIndex = out.vertex(prev, uvAt(r, uv, prev), color);
  for (size_t i = 1; i < angles.size(); ++i) {
    const glm::vec2 p = outline(angles[i]);
    const uint32_t index = out.vertex(p, uvAt(r, uv, p), color);
    out.triangle(centre, prevIndex, index);
    prevIndex = index;
  }
}

}  // namespace

UiImage& UiImage::setSprite(std::string_view name) {
  return setSprite(&SpriteAtlas::interfaceAtlas().get(name));
}

UiImage& UiImage::setSprite(const Sprite* s) {
  sprite = s;
  if (s && s->sliced() && type == Type::Simple) type = Type::Sliced;
  return *this;
}

void UiImage::populate(MeshWriter& out, const GraphicContext& ctx) {
  const glm::vec4 c = color * ctx.tint;
  if (c.a <= 0.f) return;
  // A plain colour samples the middle of the atlas's white square, so it draws with the
  // same texture as the sprites and glyphs around it.
  static const Sprite& white = SpriteAtlas::interfaceAtlas().get("white");  // the atlas lives for the run
  const glm::vec2 plain = (glm::vec2(white.uv.x, white.uv.y) + glm::vec2(white.uv.z, white.uv.w)) * 0.5f;
  out.setTexture(sprite ? sprite->texture : white.texture);
  const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(plain, plain);
  UiRect r = ctx.rect;
  if (preserveAspect && sprite && type != Type::Sliced && sprite->size.y > 0.f && r.height() > 0.f) {
    const float aspect = sprite->size.x / sprite->size.y;
    const glm::vec2 centre = r.center();
    glm::vec2 size = r.size();
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    r = {centre - size * 0.5f, centre + size * 0.5f};
  }
  switch (type) {
    case Type::Simple:
      out.quad(r, uv, c);
      break;
    case Type::Sliced:
      if (sprite && sprite->sliced())
        sliced(out, r, *sprite, ctx.pixelScale(), sliceScale, c);
      else
        out.quad(r, uv, c);
      break;
    case Type::Filled: {
      const float amount = std::clamp(fillAmount, 0.f, 1.f);
      if (amount <= 0.f || r.empty()) break;
      if (fillMethod == FillMethod::Horizontal)
        horizontalFill(out, r, uv, amount, fillOrigin == 1, c);
      else
        radialFill(out, r, uv, amount, fillOrigin, fillClockwise, c);
      break;
    }
  }
}

}  // namespace mb
