/*
 * Uploads meshes and textures to OpenGL on first use and keeps the GL names in two maps, so later
 * draws mostly just look them up. mesh(), texture() and renderTarget() find or create an entry by
 * id and stamp it with the current frame; endFrame() advances that frame count and drops entries
 * whose stamp is too old. init() has to run before a null texture is asked for, and the GL calls
 * here, the destructor's included, need the context current.
 */
#include "platform/gl/gpu_resources.h"

#include <cstddef>

#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace mb::gl {

namespace {

// Ages are checked only on every 120th frame, so an entry lives 601 to 720 frames past its last
// use: one last used in frame 119 goes at 720, one from frame 120 stays until 840.
constexpr uint64_t kUnusedFramesBeforeFree = 600;

void freeMesh(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vertices);
  glDeleteBuffers(1, &m.indices);
}

void freeTexture(GpuTexture& t) {
  glDeleteTextures(1, &t.texture);
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
}

// Works on the texture bound at the moment, so callers bind first. The minifying filter must be
// set: GL's default reads mipmaps, and with only level 0 uploaded the texture would count as
// incomplete.
void setSampling(Texture::Filter filter) {
  const GLint f = filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

GpuResources::~GpuResources() {
  for (auto& [id, m] : meshes_) freeMesh(m);
  for (auto& [id, t] : textures_) freeTexture(t);
  if (white_) glDeleteTextures(1, &white_);
}

bool GpuResources::init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  setSampling(Texture::Filter::Nearest);
  return white_ != 0;
}

const GpuMesh& GpuResources::mesh(const Mesh& mesh, GLuint instanceBuffer) {
  // A new id gets a zeroed entry here. References into the map survive later insertions, so the
  // result stays valid until endFrame() erases the entry.
  GpuMesh& m = meshes_[mesh.id()];
  m.lastUsed = frame_;
  // The vertex array is tested too, because a new entry's version 0 could match a mesh that is
  // itself at version 0.
  if (m.vao && m.version == mesh.version()) return m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The vertex array records this binding, so it must be bound already; binding it again for a
    // later upload brings the index buffer back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    // Instance attributes: the pointers are set per batch (their offset moves), the rate once.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = 3; a <= 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded in this
  // vertex array.
  glBindVertexArray(0);
  m.version = mesh.version();
  return m;
}

GLuint GpuResources::texture(const Texture* texture) {
  if (!texture) return white_;
  if (texture->isRenderTarget()) return renderTarget(*texture).texture;
  GpuTexture& t = textures_[texture->id()];
  t.lastUsed = frame_;
  if (t.texture && t.version == texture->version()) return t.texture;
  // A changed image keeps its GL name; glTexImage2D replaces the storage, so the new pixels may
  // have another size.
  if (!t.texture) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  const Image& image = texture->image();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 of the image goes to v = 0: texture coordinate (0, 0) is the top-left pixel.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  setSampling(texture->filter());
  t.version = texture->version();
  t.size = {image.width, image.height};
  return t.texture;
}

const GpuTexture& GpuResources::renderTarget(const Texture& texture) {
  GpuTexture& t = textures_[texture.id()];
  t.lastUsed = frame_;
  // The framebuffer marks the target as built. Version and size are not compared, so the size is
  // the one from the call that built it.
  if (t.framebuffer) return t;
  t.size = {texture.width(), texture.height()};
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.size.x, t.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  setSampling(texture.filter());
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.size.x, t.size.y);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  // The entry is kept even when incomplete, so the error is logged once per build and not on each
  // frame.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::errorf("Render target {}x{} is incomplete on this GPU; it stays blank", t.size.x, t.size.y);
  t.version = texture.version();
  return t;
}

void GpuResources::endFrame() {
  ++frame_;
  if (frame_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
      freeMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
      freeTexture(it->second);
      // erase() returns the next entry, as the current iterator is no longer valid. The GL objects
      // go first, since the entry holds their only names.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mb::gl
