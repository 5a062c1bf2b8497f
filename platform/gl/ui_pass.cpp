/*
 * Draws a UI list as blended triangles in command order, so later commands cover earlier ones.
 * draw() uploads the whole list once through geometry_, whose vertex array stays bound for the
 * loop, then sets scissor, texture and flip for each command. init() must have succeeded first.
 */
#include "platform/gl/ui_pass.h"

#include <cstddef>

#include "platform/gl/gpu_resources.h"
#include "platform/gl/program.h"
#include "platform/gl/shaders.h"
#include "platform/render.h"
#include "platform/texture.h"
#include "platform/ui_draw.h"

namespace mb::gl {

UiPass::~UiPass() {
  if (program_) glDeleteProgram(program_);
}

bool UiPass::init() {
  program_ = buildProgram("interface", kUiVertexShader, kUiFragmentShader);
  if (!program_) return false;
  viewSize_ = glGetUniformLocation(program_, "u_viewSize");
  flipV_ = glGetUniformLocation(program_, "u_flipV");
  texture_ = glGetUniformLocation(program_, "u_texture");
  geometry_.init(sizeof(UiVertex), {{0, 2, offsetof(UiVertex, position)},
                                    {1, 2, offsetof(UiVertex, uv)},
                                    {2, 4, offsetof(UiVertex, color)}});
  return true;
}

void UiPass::draw(const UiDrawList& list, glm::ivec2 frameSize, GpuResources& resources, FrameStats& stats) {
  // A list without a usable size is taken to match the frame, which also avoids dividing by zero
  // below.
  if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
  // The list is laid out for its own size; the frame may have other pixels (a resize in flight).
  const glm::vec2 listSize = list.size.x > 0 && list.size.y > 0 ? glm::vec2(list.size) : glm::vec2(frameSize);
  const glm::vec2 toFrame = glm::vec2(frameSize) / listSize;

  glUseProgram(program_);
  glUniform2f(viewSize_, listSize.x, listSize.y);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  geometry_.upload(list.vertices.data(), list.vertices.size() * sizeof(UiVertex), list.indices.data(),
                   list.indices.size());

  // Depth testing, depth writes and culling are still off on return, so a later pass that needs
  // them must enable them. The depth mask also gates depth clears.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that blending keeps an opaque target opaque: source alpha 0.5
  // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  for (const UiDrawCommand& cmd : list.commands) {
    // Skips empty commands and ranges past the end of the indices. The sum is taken in 64 bits so
    // it cannot wrap and pass the test.
    if (cmd.indexCount == 0 || uint64_t(cmd.firstIndex) + cmd.indexCount > list.indices.size()) continue;
    // A clip without positive width and height means no clipping, not an empty area.
    if (cmd.clip.z > 0 && cmd.clip.w > 0) {
      // Clip rectangles have their origin top-left; GL's scissor counts from the bottom.
      const glm::ivec2 pos(glm::floor(glm::vec2(cmd.clip.x, cmd.clip.y) * toFrame));
      // Rounding the size up keeps partly covered pixels. With a list 300 high in a frame 600
      // high, a clip at y 10, height 50 becomes y 20, height 100, and the scissor starts at 600 -
      // 120 = 480.
      const glm::ivec2 size(glm::ceil(glm::vec2(cmd.clip.z, cmd.clip.w) * toFrame));
      glEnable(GL_SCISSOR_TEST);
      glScissor(pos.x, frameSize.y - (pos.y + size.y), size.x, size.y);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, resources.texture(cmd.texture));
    glUniform1f(flipV_, cmd.texture && cmd.texture->isRenderTarget() ? 1.f : 0.f);
    // The pointer argument is a byte offset into the bound index buffer: firstIndex 6 gives 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += cmd.indexCount / 3;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace mb::gl
