#pragma once
// The renderer's GLSL sources. Each is compiled as kShaderHeader followed by its body; the
// bodies are the common subset of GLSL 3.30 and GLSL ES 3.00, so an OpenGL ES 3 build only
// swaps the header for "#version 300 es" plus a default float precision.
#include <string>

namespace mb::gl {

extern const char* const kShaderHeader;
// The header an OpenGL ES 3 build uses instead.
extern const char* const kGles3ShaderHeader;

// Builds every program of the renderer with `header` in the current context (desktop
// contexts of OpenGL 4.3 and up also take the GLES 3 header). False with the failing
// program's name in `error`; the compiler's complaint is logged.
bool buildAllWithHeader(const char* header, std::string& error);

// Lit, fogged, instanced meshes. Per-vertex: position (0), normal (1), uv (2). Per-instance:
// model matrix columns (3-6), normal matrix columns (7-9), tint (10).
extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;

// Rig figures: one instanced draw per skin. Per-vertex: position (0), normal (1), uv (2),
// bone and slot (3); each instance's bone matrices and slot colours come from a float
// texture (see SkinnedMesh). Lit and fogged as the scene.
extern const char* const kSkinVertexShader;
extern const char* const kSkinFragmentShader;
// Texels to a row of the skin data texture (the shader's kSkinDataWidth).
constexpr int kSkinDataWidth = 1024;

// Effect triangles in world space (particles, ribbons, sprites, 3D text), fogged like the
// scene: position (0), uv (1), colour (2).
extern const char* const kEffectVertexShader;
extern const char* const kEffectFragmentShader;

// Interface triangles in window pixels: position (0), uv (1), colour (2).
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

}  // namespace mb::gl
