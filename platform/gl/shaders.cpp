/*
 * Holds the GLSL text of the scene, skin, effect and interface programs, without the version line.
 * The two lit fragment shaders are joined at start-up from their own text and the shared shading,
 * so the order of definitions matters: shading first, then the joined string, then the pointer
 * into it. Code that runs during static initialisation in another source file cannot count on
 * those two pointers being set.
 */
#include "platform/gl/shaders.h"

#include <string>

namespace mb::gl {

namespace {

// The scene's light and fog, shared by the lit shaders: shade() lights (unless unlit) and
// fogs a colour seen at world position `at` with surface normal `normal`.
const std::string kSceneShading = R"(
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;      // colour times intensity; black with no light
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;  // on (0 or 1), start distance, end distance
uniform vec3 u_fogColor;

layout(location = 0) out vec4 o_color;

vec3 shade(vec3 rgb, bool unlit, vec3 normal, vec3 at) {
  if (!unlit) {
    float diffuse = max(dot(normalize(normal), -u_lightDirection), 0.0);
    rgb *= u_ambient + u_lightColor * diffuse;
  }
  if (u_fog.x > 0.5) {
    float d = distance(at, u_cameraPosition);
    float visible = clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 0.0001), 0.0, 1.0);
    rgb = mix(u_fogColor, rgb, visible);
  }
  return rgb;
}
)";

}  // namespace

const char* const kShaderHeader = "#version 330 core\n";
const char* const kGles3ShaderHeader = "#version 300 es\nprecision highp float;\n";

// Texture coordinates are scaled, then offset, then flipped: a v of 0.25 becomes 0.75 when u_flipV
// is 1. The normal is left unnormalised, since shade() does that per pixel after interpolation.
const char* const kSceneVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normalMatrix0;
layout(location = 8) in vec3 a_normalMatrix1;
layout(location = 9) in vec3 a_normalMatrix2;
layout(location = 10) in vec4 a_tint;

uniform mat4 u_viewProjection;
uniform vec4 u_uvTransform;  // offset in xy, scale in zw
uniform float u_flipV;       // 1 for render targets, whose rows run bottom to top

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = mat3(a_normalMatrix0, a_normalMatrix1, a_normalMatrix2) * a_normal;
  vec2 uv = a_uv * u_uvTransform.zw + u_uvTransform.xy;
  v_uv = vec2(uv.x, mix(uv.y, 1.0 - uv.y, u_flipV));
  v_tint = a_tint;
  gl_Position = u_viewProjection * world;
}
)";

// The cut-out test comes before lighting and uses the combined alpha: with a cutoff of 0.5, 0.4 is
// discarded and 0.6 becomes 1. In shade(), fog from 10 to 30 leaves 0.75 of the colour at distance
// 15, and the 0.0001 floor avoids dividing by zero when start and end are equal. Unlit surfaces
// skip the light but still get the fog.
const std::string sceneFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;

uniform sampler2D u_texture;  // white when the material has none
uniform vec4 u_color;
uniform float u_unlit;
uniform float u_alphaCutoff;  // above 0: a cut-out, opaque where alpha reaches it
)" + kSceneShading + R"(
void main() {
  vec4 base = u_color * v_tint * texture(u_texture, v_uv);
  if (u_alphaCutoff > 0.0) {
    if (base.a < u_alphaCutoff) discard;
    base.a = 1.0;
  }
  o_color = vec4(shade(base.rgb, u_unlit >= 0.5, v_normal, v_worldPosition), base.a);
}
)";
const char* const kSceneFragmentShader = sceneFragment.c_str();

// An instance's texels hold seven per bone (four model columns, three normal columns), then two
// per bone and slot (tint, unlit). With 3 bones and 2 slots, bone 1 has its matrices at offset 7
// and its slot 1 colour at 21 + (1 * 2 + 1) * 2 = 27. Texel 1030 lies in row 1, column 6, so the
// writer must use the same row width. Adding 0.5 rounds the float indices to the nearest whole
// number.
const char* const kSkinVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_boneSlot;

uniform mat4 u_viewProjection;
uniform highp sampler2D u_skinData;  // RGBA float texels, kSkinDataWidth to a row
uniform int u_firstTexel;            // the batch's first instance
uniform int u_texelsPerInstance;
uniform int u_bones;
uniform int u_slots;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
flat out float v_unlit;

const int kSkinDataWidth = 1024;

vec4 texel(int i) { return texelFetch(u_skinData, ivec2(i % kSkinDataWidth, i / kSkinDataWidth), 0); }

void main() {
  int instance = u_firstTexel + gl_InstanceID * u_texelsPerInstance;
  int bone = int(a_boneSlot.x + 0.5);
  int slot = int(a_boneSlot.y + 0.5);
  int b = instance + bone * 7;
  mat4 model = mat4(texel(b), texel(b + 1), texel(b + 2), texel(b + 3));
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = mat3(texel(b + 4).xyz, texel(b + 5).xyz, texel(b + 6).xyz) * a_normal;
  v_uv = a_uv;
  int c = instance + u_bones * 7 + (bone * u_slots + slot) * 2;
  v_tint = texel(c);
  v_unlit = texel(c + 1).x;
  gl_Position = u_viewProjection * world;
}
)";

const std::string skinFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
flat in float v_unlit;

)" + kSceneShading + R"(
void main() {
  vec4 base = v_tint;
  o_color = vec4(shade(base.rgb, v_unlit >= 0.5, v_normal, v_worldPosition), base.a);
}
)";
// Points into skinFragment, which must stay unchanged for the pointer to remain valid.
const char* const kSkinFragmentShader = skinFragment.c_str();

// Positions arrive in world space, so there is no model matrix; they are also passed on for the
// fog distance.
const char* const kEffectVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProjection;

out vec3 v_worldPosition;
out vec2 v_uv;
out vec4 v_color;

void main() {
  v_worldPosition = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The fog formula repeats the one in shade() and should change along with it. At a visibility of
// 0.25 a blended effect is a quarter its own colour and three quarters fog, while an additive one
// is just a quarter of its colour, since adding fog colour would brighten the scene behind it.
// Alpha is not fogged.
const char* const kEffectFragmentShader = R"(
in vec3 v_worldPosition;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;  // on (0 or 1), start distance, end distance
uniform vec3 u_fogColor;
uniform float u_additive;  // additive glows fade to nothing in fog, blended ones to its colour

layout(location = 0) out vec4 o_color;

void main() {
  vec4 c = v_color * texture(u_texture, v_uv);
  if (u_fog.x > 0.5) {
    float d = distance(v_worldPosition, u_cameraPosition);
    float visible = clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 0.0001), 0.0, 1.0);
    c.rgb = mix(mix(u_fogColor, c.rgb, visible), c.rgb * visible, u_additive);
  }
  o_color = c;
}
)";

// Maps pixels to clip space with y turned over, as pixel rows count down from the top: in an 800
// by 600 view, (200, 150) becomes (-0.5, 0.5). Both sides of u_viewSize must be above zero.
const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform vec2 u_viewSize;  // pixels
uniform float u_flipV;

out vec2 v_uv;
out vec4 v_color;

void main() {
  v_uv = vec2(a_uv.x, mix(a_uv.y, 1.0 - a_uv.y, u_flipV));
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_viewSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_viewSize.y * 2.0, 0.0, 1.0);
}
)";

// With a plain white texture the vertex colour comes through unchanged, so solid shapes and images
// can share this program.
const char* const kUiFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;

layout(location = 0) out vec4 o_color;

void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

}  // namespace mb::gl
