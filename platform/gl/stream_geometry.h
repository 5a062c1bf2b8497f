#pragma once
// A vertex array whose vertex and index buffers are refilled every frame: what the
// interface and effect passes draw their generated triangles from.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace mb::gl {

struct VertexAttribute {
  GLuint location;
  GLint floats;   // components, all floats
  size_t offset;  // bytes into a vertex
};

class StreamGeometry {
 public:
  StreamGeometry() = default;
  ~StreamGeometry();
  StreamGeometry(const StreamGeometry&) = delete;
  StreamGeometry& operator=(const StreamGeometry&) = delete;

  void init(GLsizei vertexSize, std::initializer_list<VertexAttribute> attributes);
  // Replaces the buffers' contents and leaves the vertex array bound for drawing.
  void upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount);

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace mb::gl
