/*
 * Appends interface geometry to a draw list, grouping consecutive shapes with the same texture
 * into one command. Positions are scaled and offset into window space first, then cut to the clip
 * here on the CPU, so a change of clip doesn't split a batch. Each command covers one unbroken run
 * of indices, which is why code that adds indices must first get its command and then raise that
 * command's count.
 */
#include "platform/ui/mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mb::ui_detail {

// clip_ holds x, y, width and height; zeros record that there is no clip. A real clip is at least
// one pixel each way, so it can't look like none. An x range of 10.4 to 20.2 becomes x 10, width
// 11.
void MeshWriter::setClip(const std::optional<UiRect>& clip) {
  if (!clip) {
    clip_ = {0, 0, 0, 0};
    return;
  }
  // Whole pixels that cover the clip; callers skip elements whose clip is empty.
  const int x0 = static_cast<int>(std::floor(clip->min.x)), y0 = static_cast<int>(std::floor(clip->min.y));
  const int x1 = static_cast<int>(std::ceil(clip->max.x)), y1 = static_cast<int>(std::ceil(clip->max.y));
  clip_ = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// Call this before appending indices, since a new command starts at the current end of the index
// list. A last command with no indices yet is given the new texture instead of being left empty.
UiDrawCommand& MeshWriter::command() {
  auto& cmds = list_.commands;
  if (!cmds.empty() && cmds.back().texture == texture_) return cmds.back();
  if (!cmds.empty() && cmds.back().indexCount == 0) {
    cmds.back().texture = texture_;
    return cmds.back();
  }
  UiDrawCommand c;
  c.texture = texture_;
  c.firstIndex = static_cast<uint32_t>(list_.indices.size());
  cmds.push_back(c);
  return cmds.back();
}

namespace {

UiVertex lerp(const UiVertex& a, const UiVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          a.color + (b.color - a.color) * t};
}

// The part of a convex polygon on the kept side of one clip edge: `axis` 0 (x) or 1 (y),
// kept where the coordinate is >= edge (keepAbove) or <= edge. Attributes are linear in
// window space, so cutting them linearly draws the same pixels as a scissor.
void cut(std::vector<UiVertex>& poly, int axis, float edge, bool keepAbove, std::vector<UiVertex>& scratch) {
  scratch.clear();
  auto inside = [&](const UiVertex& v) {
    return keepAbove ? v.position[axis] >= edge : v.position[axis] <= edge;
  };
  for (size_t i = 0; i < poly.size(); ++i) {
    const UiVertex& a = poly[i];
    const UiVertex& b = poly[(i + 1) % poly.size()];
    const bool ina = inside(a), inb = inside(b);
    if (ina) scratch.push_back(a);
    // The ends lie on different sides, so their coordinates differ and the division can't be by
    // zero. With a at 4, b at 16 and the edge at 10, t is 0.5.
    if (ina != inb)
      scratch.push_back(lerp(a, b, (edge - a.position[axis]) / (b.position[axis] - a.position[axis])));
  }
  poly.swap(scratch);
}

}  // namespace

// Adds the point unclipped and returns its index for triangle(), which does the cutting.
uint32_t MeshWriter::vertex(glm::vec2 position, glm::vec2 uv, const glm::vec4& color) {
  list_.vertices.push_back({position * scale_ + offset_, uv, color});
  return static_cast<uint32_t>(list_.vertices.size() - 1);
}

void MeshWriter::triangle(uint32_t a, uint32_t b, uint32_t c) {
  if (clipping()) {
    const glm::vec2 lo(clip_.x, clip_.y), hi(clip_.x + clip_.z, clip_.y + clip_.w);
    auto in = [&](uint32_t i) {
      const glm::vec2 p = list_.vertices[i].position;
      return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
    };
    if (!in(a) || !in(b) || !in(c)) {
      // Works on copies, because neighbouring triangles may share the original vertices.
      std::vector<UiVertex> poly{list_.vertices[a], list_.vertices[b], list_.vertices[c]}, scratch;
      cut(poly, 0, lo.x, true, scratch);
      cut(poly, 0, hi.x, false, scratch);
      cut(poly, 1, lo.y, true, scratch);
      cut(poly, 1, hi.y, false, scratch);
      // Nothing is left to draw, and leaving before command() avoids starting a batch for it.
      if (poly.size() < 3) return;
      UiDrawCommand& cmd = command();
      const auto base = static_cast<uint32_t>(list_.vertices.size());
      list_.vertices.insert(list_.vertices.end(), poly.begin(), poly.end());
      // A convex polygon splits into a fan from its first corner: five corners give three
      // triangles, nine indices.
      for (uint32_t i = 1; i + 1 < poly.size(); ++i)
        list_.indices.insert(list_.indices.end(), {base, base + i, base + i + 1});
      cmd.indexCount += static_cast<uint32_t>(poly.size() - 2) * 3;
      return;
    }
  }
  UiDrawCommand& cmd = command();
  list_.indices.insert(list_.indices.end(), {a, b, c});
  cmd.indexCount += 3;
}

void MeshWriter::quad(const UiRect& r, const glm::vec4& uvRect, const glm::vec4& color) {
  if (r.empty()) return;
  glm::vec4 uv = uvRect;
  glm::vec2 p0 = r.min * scale_ + offset_, p1 = r.max * scale_ + offset_;
  if (clipping()) {
    // Cut to the clip, the texture coordinates along.
    const glm::vec2 lo(clip_.x, clip_.y), hi(clip_.x + clip_.z, clip_.y + clip_.w);
    const glm::vec2 q0 = glm::max(p0, lo), q1 = glm::min(p1, hi);
    if (q0.x >= q1.x || q0.y >= q1.y) return;
    const glm::vec2 size = p1 - p0;
    // The cut as fractions of the full quad: if x runs from 0 to 100 and the clip starts at 25,
    // t0.x is 0.25, and a texture range of 0 to 0.4 then starts at 0.1.
    const glm::vec2 t0 = (q0 - p0) / size, t1 = (q1 - p0) / size;
    const glm::vec2 uv0(uv.x, uv.y), duv(uv.z - uv.x, uv.w - uv.y);
    const glm::vec2 a = uv0 + duv * t0, b = uv0 + duv * t1;
    // An uncut quad keeps its exact texture coordinates, free of rounding.
    if (q0 != p0 || q1 != p1) uv = {a.x, a.y, b.x, b.y};
    p0 = q0;
    p1 = q1;
  }
  UiDrawCommand& cmd = command();
  const auto base = static_cast<uint32_t>(list_.vertices.size());
  list_.vertices.push_back({p0, {uv.x, uv.y}, color});
  list_.vertices.push_back({{p1.x, p0.y}, {uv.z, uv.y}, color});
  list_.vertices.push_back({p1, {uv.z, uv.w}, color});
  list_.vertices.push_back({{p0.x, p1.y}, {uv.x, uv.w}, color});
  list_.indices.insert(list_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  cmd.indexCount += 6;
}

}  // namespace mb::ui_detail
