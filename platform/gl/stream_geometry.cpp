/*
 * Owns one vertex array with a vertex and an index buffer, set up once by init() and refilled by
 * each upload(), after which the caller can draw.
 */
#include "platform/gl/stream_geometry.h"

namespace mb::gl {

StreamGeometry::~StreamGeometry() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertices_) glDeleteBuffers(1, &vertices_);
  if (indices_) glDeleteBuffers(1, &indices_);
}

void StreamGeometry::init(GLsizei vertexSize, std::initializer_list<VertexAttribute> attributes) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer captures the buffer bound here, so this must precede the loop.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, vertexSize, reinterpret_cast<void*>(a.offset));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);
}

void StreamGeometry::upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount) {
  // Binding the vertex array also brings back its index buffer; the GL_ARRAY_BUFFER binding is not
  // part of it and is set separately.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
               GL_STREAM_DRAW);
}

}  // namespace mb::gl
