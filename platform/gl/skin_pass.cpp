/*
 * Uploads a frame's per-instance skin data as one float texture, then issues an instanced draw for
 * each batch. init() must succeed before draw(), which refills the texture from the queue, sets
 * the shared uniforms and walks the batches. Mesh buffers are made by upload() the first time a
 * skin is drawn and kept in skins_ under the skin's id until the destructor. GL calls run
 * throughout, destructor included, so the GL context must be current.
 */
#include "platform/gl/skin_pass.h"

#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/program.h"
#include "platform/gl/shaders.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/skin.h"

namespace mb::gl {

SkinPass::~SkinPass() {
  for (auto& [id, s] : skins_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vertices);
    glDeleteBuffers(1, &s.indices);
  }
  if (data_) glDeleteTextures(1, &data_);
  if (program_) glDeleteProgram(program_);
}

bool SkinPass::init() {
  // A failed build returns before the texture exists; program_ and data_ then stay 0, which the
  // destructor's checks allow for.
  program_ = buildProgram("skin", kSkinVertexShader, kSkinFragmentShader);
  if (!program_) return false;
  auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
  skinData_ = at("u_skinData");
  firstTexel_ = at("u_firstTexel");
  texelsPerInstance_ = at("u_texelsPerInstance");
  bones_ = at("u_bones");
  slots_ = at("u_slots");
  lighting_.find(program_);
  glGenTextures(1, &data_);
  // GL's default minifying filter expects mipmaps. draw() allocates level 0 alone, so without the
  // nearest filter set below the texture would be incomplete.
  glBindTexture(GL_TEXTURE_2D, data_);
  // Fetched texel by texel, never filtered (float textures need not filter on GLES 3).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return data_ != 0;
}

const SkinPass::GpuSkin& SkinPass::upload(const SkinnedMesh& skin) {
  // operator[] adds an empty entry for a new id, and a nonzero vao marks one already filled. A
  // mesh whose data changes under the same id is therefore not uploaded again. The returned
  // reference survives later insertions, since unordered_map does not move its elements.
  GpuSkin& s = skins_[skin.id()];
  if (s.vao) return s;
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vertices);
  glGenBuffers(1, &s.indices);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.vertices().size() * sizeof(SkinVertex)),
               skin.vertices().data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(SkinVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SkinVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SkinVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SkinVertex, boneSlot)));
  // The vertex array records this binding, so the index buffer must be bound while the vertex
  // array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.indices().size() * sizeof(uint32_t)),
               skin.indices().data(), GL_STATIC_DRAW);
  // Unbinding here keeps later index buffer bindings from changing this skin's vertex array.
  glBindVertexArray(0);
  s.indexCount = static_cast<GLsizei>(skin.indices().size());
  return s;
}

void SkinPass::draw(const RenderQueue& queue, const SceneLighting& lighting, FrameStats& stats) {
  if (queue.skinBatches().empty()) return;
  // The texels, whole rows of kSkinDataWidth; the texture grows when a frame needs more.
  const std::vector<glm::vec4>& texels = queue.skinTexels();
  // Rounds up to whole rows: with a width of W, 2W + 5 texels need 3 rows.
  const int rows = static_cast<int>((texels.size() + kSkinDataWidth - 1) / kSkinDataWidth);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, data_);
  // The texture grows but does not shrink. Reallocating drops the old contents, which is harmless
  // because this frame's texels are all written below.
  if (rows > dataRows_) {
    dataRows_ = rows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kSkinDataWidth, dataRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const int fullRows = static_cast<int>(texels.size() / kSkinDataWidth);
  if (fullRows > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSkinDataWidth, fullRows, GL_RGBA, GL_FLOAT, texels.data());
  // The last partial row goes separately, as a full-width upload would read past the end of the
  // vector. For 2W + 5 texels, fullRows is 2 and the 5 left over go to row 2.
  if (const int rest = static_cast<int>(texels.size() % kSkinDataWidth); rest > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                    texels.data() + static_cast<size_t>(fullRows) * kSkinDataWidth);

  glUseProgram(program_);
  // Sampler value 1 matches GL_TEXTURE1, where the data texture was bound above.
  glUniform1i(skinData_, 1);
  lighting_.set(lighting);
  for (const SkinBatch& batch : queue.skinBatches()) {
    // upload() unbinds the vertex array after filling a new skin, so the bind must follow it.
    const GpuSkin& gpu = upload(*batch.skin);
    glBindVertexArray(gpu.vao);
    glUniform1i(firstTexel_, static_cast<GLint>(batch.firstTexel));
    glUniform1i(texelsPerInstance_, batch.skin->texelsPerInstance());
    glUniform1i(bones_, batch.skin->boneCount());
    glUniform1i(slots_, batch.skin->slotCount());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    ++stats.sceneDrawCalls;
    stats.instances += static_cast<int>(batch.instanceCount);
    // The cast widens the product before it is formed. 300 indices drawn for 50 instances add 100
    // * 50 = 5000 triangles.
    stats.triangles += static_cast<int64_t>(gpu.indexCount / 3) * batch.instanceCount;
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace mb::gl
