#pragma once
// What the interface hands the renderer each frame: textured, coloured triangles in
// window pixels (origin top-left), in draw order. Each command is one draw call, so the
// list keeps as few as the textures allow (the canvas cuts masked geometry itself).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace mb {

class Texture;

struct UiVertex {
  glm::vec2 position;  // window pixels
  glm::vec2 uv;
  glm::vec4 color;     // multiplies the texture; straight (not premultiplied) alpha
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  // null: plain colour
  glm::ivec4 clip{0, 0, 0, 0};       // x, y, width, height in window pixels (a scissor); 0 size = no clip
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiDrawList {
  glm::ivec2 size{0, 0};  // window size in pixels
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace mb
