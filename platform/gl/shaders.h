#pragma once
// The renderer's GLSL sources. Each is compiled as kShaderHeader followed by its body; the
// bodies are the common subset of GLSL 3.30 and GLSL ES 3.00, so an OpenGL ES 3 build only
// swaps the header for "#version 300 es" plus a default float precision.
namespace mb::gl {

extern const char* const kShaderHeader;

// Lit, fogged, instanced meshes. Per-vertex: position (0), normal (1), uv (2). Per-instance:
// model matrix columns (3-6), normal matrix columns (7-9), tint (10).
extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;

// Interface triangles in window pixels: position (0), uv (1), colour (2).
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

}  // namespace mb::gl
