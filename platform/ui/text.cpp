/*
 * Turns a string into textured quads: the text is decoded, laid out in a box, rasterised through
 * the font and written to a MeshWriter. Decoding and layout are each cached and redone only when
 * their inputs change, so populate() can run often at little cost. Layout works in canvas pixels,
 * and the object's own scale is applied to the finished quads.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/font.h"
#include "platform/ui.h"
#include "platform/ui/mesh.h"
#include "platform/utf8.h"

namespace mb {

Font& Text::usedFont() {
  if (!font) font = Font::interfaceFont();
  return *font;
}

// The decoded_ flag makes the first call decode even when the text equals the initial
// decodedFrom_.
const std::u32string& Text::codepoints() {
  if (!decoded_ || decodedFrom_ != text) {
    codepoints_ = decodeUtf8Logged(text);
    decodedFrom_ = text;
    decoded_ = true;
  }
  return codepoints_;
}

// The key must hold every input that affects the result; a new setting left out of it would keep
// returning the old layout. The box and scale are remembered even on a cache hit, for layout() to
// reuse when there is no RectTransform.
const TextLayout& Text::layoutFor(glm::vec2 box, float pixelsPerUnit) {
  lastBox_ = box;
  lastScale_ = pixelsPerUnit;
  Font& f = usedFont();
  Key key{codepoints(), box, fontSize * pixelsPerUnit, alignment, lineSpacing, minFontSize * pixelsPerUnit,
          wrap,         &f};
  if (key_ && *key_ == key) return layout_;
  TextSettings settings;
  settings.size = key.size;
  settings.anchor = alignment;
  settings.lineSpacing = lineSpacing;
  settings.wrap = wrap;
  settings.minSize = key.minSize;
  layout_ = layoutText(f, key.text, box, settings);
  key_ = std::move(key);
  return layout_;
}

const TextLayout& Text::layout() {
  if (const RectTransform* rt = gameObject().getComponent<RectTransform>())
    return layoutFor(rt->rectSize() * rt->canvasScale(), rt->canvasScale());
  return layoutFor(lastBox_, lastScale_);
}

void Text::populate(ui_detail::MeshWriter& out, const GraphicContext& ctx) {
  const glm::vec4 fill = color * ctx.tint;
  // The outline keeps its own colour and takes only the tint's alpha, so it fades together with
  // the fill.
  glm::vec4 outline = outlineColor;
  outline.a *= ctx.tint.a;
  const bool outlined = outlineWidth > 0.f && outline.a > 0.f;
  if (fill.a <= 0.f && !outlined) return;
  // Laid out and rasterised at the canvas's scale; Transform scales (pop-ins, punches)
  // stretch the quads instead, so an animation does not fill the atlas with sizes.
  const glm::vec2 objectScale = glm::max(glm::abs(ctx.objectScale), glm::vec2(1e-4f));
  const TextLayout& l = layoutFor(ctx.rect.size() / objectScale, ctx.canvasScale);
  const int px = std::clamp(static_cast<int>(std::lround(l.size)), 0, Font::kMaxPixelSize);
  if (px < 1) return;
  // Glyphs are rasterised at whole pixel sizes and k makes up the rest: a size of 20.4 uses 20
  // pixel glyphs stretched by 1.02.
  const float k = l.size / static_cast<float>(px);
  Font& f = usedFont();
  glyphs_.clear();
  // Looked up once, in the same order as l.glyphs, and reused by up to nine passes of emit.
  for (const PlacedGlyph& g : l.glyphs) glyphs_.push_back(&f.glyph(g.codepoint, px));
  auto emit = [&](glm::vec2 shift, const glm::vec4& c) {
    for (size_t i = 0; i < glyphs_.size(); ++i) {
      const AtlasGlyph& a = *glyphs_[i];
      if (!a.texture) continue;
      out.setTexture(a.texture);
      // Multiplies back the object scale that was divided out of the box: a rectangle 200 wide at
      // scale 2 is laid out 100 wide, then drawn at double size.
      const glm::vec2 p0 = ctx.rect.min + (l.glyphs[i].pen + a.offset * k + shift) * objectScale;
      out.quad({p0, p0 + a.size * k * objectScale}, a.uv, c);
    }
  };
  if (outlined) {
    // The glyphs in the outline colour, pushed out in eight directions, under the fill.
    const float w = outlineWidth * ctx.canvasScale, d = w * 0.7071f;
    const std::array<glm::vec2, 8> dirs{glm::vec2(w, 0), {-w, 0}, {0, w},  {0, -w},
                                        {d, d},          {-d, d}, {d, -d}, {-d, -d}};
    for (glm::vec2 dir : dirs) emit(dir, outline);
  }
  if (fill.a > 0.f) emit(glm::vec2(0.f), fill);
}

}  // namespace mb
