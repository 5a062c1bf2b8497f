#include "platform/ui/mesh.h"

#include <algorithm>
#include <cmath>

namespace mb::ui_detail {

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

UiDrawCommand& MeshWriter::command() {
  auto& cmds = list_.commands;
  if (!cmds.empty() && cmds.back().texture == texture_ && cmds.back().clip == clip_) return cmds.back();
  if (!cmds.empty() && cmds.back().indexCount == 0) {
    cmds.back().texture = texture_;
    cmds.back().clip = clip_;
    return cmds.back();
  }
  UiDrawCommand c;
  c.texture = texture_;
  c.clip = clip_;
  c.firstIndex = static_cast<uint32_t>(list_.indices.size());
  cmds.push_back(c);
  return cmds.back();
}

uint32_t MeshWriter::vertex(glm::vec2 position, glm::vec2 uv, const glm::vec4& color) {
  list_.vertices.push_back({position * scale_ + offset_, uv, color});
  return static_cast<uint32_t>(list_.vertices.size() - 1);
}

void MeshWriter::triangle(uint32_t a, uint32_t b, uint32_t c) {
  UiDrawCommand& cmd = command();
  list_.indices.insert(list_.indices.end(), {a, b, c});
  cmd.indexCount += 3;
}

void MeshWriter::quad(const UiRect& r, const glm::vec4& uv, const glm::vec4& color) {
  if (r.empty()) return;
  UiDrawCommand& cmd = command();
  const auto base = static_cast<uint32_t>(list_.vertices.size());
  const glm::vec2 p0 = r.min * scale_ + offset_, p1 = r.max * scale_ + offset_;
  list_.vertices.push_back({p0, {uv.x, uv.y}, color});
  list_.vertices.push_back({{p1.x, p0.y}, {uv.z, uv.y}, color});
  list_.vertices.push_back({p1, {uv.z, uv.w}, color});
  list_.vertices.push_back({{p0.x, p1.y}, {uv.x, uv.w}, color});
  list_.indices.insert(list_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  cmd.indexCount += 6;
}

}  // namespace mb::ui_detail
