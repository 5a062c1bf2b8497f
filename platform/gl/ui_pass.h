#pragma once
// Draws the interface's triangles over the frame: alpha-blended, no depth, each command
// scissored to its clip rectangle.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "platform/gl/stream_geometry.h"

namespace mb {
struct FrameStats;
struct UiDrawList;
}  // namespace mb

namespace mb::gl {

class GpuResources;

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool init();
  // Draws into the bound framebuffer of `frameSize` pixels; adds its draw calls and
  // triangles to `stats`.
  void draw(const UiDrawList& list, glm::ivec2 frameSize, GpuResources& resources, FrameStats& stats);

 private:
  GLuint program_ = 0;
  StreamGeometry geometry_;
  GLint viewSize_ = -1, flipV_ = -1, texture_ = -1;
};

}  // namespace mb::gl
