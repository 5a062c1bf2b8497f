#pragma once
// Effects drawn as camera-facing or ribbon geometry: particle systems, line and trail
// renderers and world-space sprites. Their simulation is plain game logic (it runs
// headless too); each frame the renderer asks for their triangles, per camera.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene.h"
#include "platform/text_layout.h"

namespace mb {

class Camera;
class Texture;

struct EffectVertex {
  glm::vec3 position{0.f};
  glm::vec2 uv{0.f};
  glm::vec4 color{1.f};
};

struct EffectDrawCommand {
  const Texture* texture = nullptr;  // null: plain colour
  bool additive = false;             // glows add light; otherwise alpha-blended
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Triangles in world space, drawn after the opaque scene with depth test but no depth write.
struct EffectDrawList {
  std::vector<EffectVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<EffectDrawCommand> commands;
  // The camera's view volume as planes (a point p is inside when dot(xyz, p) + w >= 0 for
  // all); what lies wholly outside one of them is left out. Empty: everything is kept.
  std::vector<glm::vec4> viewPlanes;
  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    viewPlanes.clear();
  }
  // The view volume of a view-projection matrix (clip space as OpenGL has it).
  void cullTo(const glm::mat4& viewProjection);
  // Whether any part of these points, each grown by `radius`, can be in the view volume.
  bool visible(const glm::vec3* points, size_t count, float radius = 0.f) const;
  // Appends a quad (four corners in order around it) under the current command, unless
  // the camera cannot see it.
  void quad(const glm::vec3 (&corners)[4], const glm::vec4& color, glm::vec4 uvRect = {0, 0, 1, 1});
  // Later geometry draws with this texture and blending: a new command when they differ
  // from the last one's.
  void begin(const Texture* texture, bool additive);
};

// Shared look of the effect components.
struct EffectLook {
  std::shared_ptr<Texture> texture;  // null: plain colour (squares)
  bool additive = false;

  // A white dot fading to transparent at its rim: smoke, sparks, glows.
  static const std::shared_ptr<Texture>& softDot();
};

class ParticleSystem final : public Component {
 public:
  struct Burst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
  };
  enum class Shape { Point, Sphere, Cone };

  struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
    glm::vec4 color{1.f};
  };

  // Main
  float duration = 1.f;  // one emission cycle
  bool looping = false;
  bool playOnAwake = true;
  glm::vec2 startLifetime{1.f, 1.f};  // min, max seconds
  glm::vec2 startSpeed{2.f, 4.f};
  glm::vec2 startSize{0.2f, 0.4f};
  glm::vec4 startColor{1.f};
  float gravity = 0.f;  // units / s², pulls along -y
  float drag = 0.f;     // fraction of speed lost per second
  int maxParticles = 500;
  bool worldSpace = true;  // false: particles follow the emitter
  // Emission
  float rateOverTime = 0.f;  // particles per second while playing
  std::vector<Burst> bursts;
  // Shape: emitted from the emitter's position, moving along its forward (Cone) or outward.
  Shape shape = Shape::Sphere;
  float shapeRadius = 0.f;
  float coneAngle = 25.f;  // degrees
  // Over the particle's life (linear from 1 to these multipliers).
  float sizeAtEnd = 1.f;
  glm::vec4 colorAtEnd{1.f, 1.f, 1.f, 0.f};
  EffectLook look;

  void Play();
  // Stops emitting; with `clear` the live particles go too.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing, or still showing particles.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the simulation by dt seconds (Update calls it with the frame time).
  void simulate(float dt);
  void appendGeometry(const Camera& camera, EffectDrawList& out) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void spawnOne();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.f;
  float rateCarry_ = 0.f;
  size_t nextBurst_ = 0;
};

// A ribbon through points, facing the camera.
class LineRenderer final : public Component {
 protected:
  // Drawn or simulated by the engine, never called by the frame.
  bool takesFrameCalls() const override { return false; }

 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;  // false: positions are in the object's local space
  float startWidth = 0.1f, endWidth = 0.1f;
  float widthMultiplier = 1.f;  // scales both widths (a flicker without touching them)
  glm::vec4 startColor{1.f}, endColor{1.f};
  EffectLook look;
  // The texture's placement along the line (u runs 0..1 from the first point to the last,
  // times the tiling, plus the offset): a moving offset pans a repeating texture.
  glm::vec2 textureTiling{1.f, 1.f};
  glm::vec2 textureOffset{0.f, 0.f};

  void appendGeometry(const Camera& camera, EffectDrawList& out) const;
};

// A ribbon following the object: points are dropped as it moves and fade over `time`.
class TrailRenderer final : public Component {
 public:
  float time = 0.4f;              // seconds a point lives
  float minVertexDistance = 0.1f;
  float startWidth = 0.2f, endWidth = 0.f;
  glm::vec4 startColor{1.f}, endColor{1.f, 1.f, 1.f, 0.f};
  bool emitting = true;
  EffectLook look;

  void Clear() { points_.clear(); }
  int pointCount() const { return static_cast<int>(points_.size()); }
  void appendGeometry(const Camera& camera, EffectDrawList& out) const;

 protected:
  void LateUpdate() override;

 private:
  struct Point {
    glm::vec3 position;
    double born;
  };
  std::vector<Point> points_;
};

// A flat picture in the world (camera-facing, or lying in the object's own plane).
class SpriteRenderer final : public Component {
 protected:
  // Drawn or simulated by the engine, never called by the frame.
  bool takesFrameCalls() const override { return false; }

 public:
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates
  glm::vec2 size{1.f, 1.f};      // world units, before the object's scale
  glm::vec4 color{1.f};
  bool billboard = true;
  bool additive = false;

  // Shows a sprite of the interface atlas ("star", "heart", ...), keeping size and colour.
  void setSprite(std::string_view name);
  void appendGeometry(const Camera& camera, EffectDrawList& out) const;
};

// Text standing in the world (UTF-8, every CJK glyph), from the interface font's atlas.
class TextMesh final : public Component {
 protected:
  // Drawn or simulated by the engine, never called by the frame.
  bool takesFrameCalls() const override { return false; }

 public:
  std::string text;
  float characterSize = 0.5f;  // world units per em, before the object's scale
  glm::vec4 color{1.f};
  TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the text sits at the object
  bool billboard = true;  // false: lies in the object's own x-y plane, facing its -z

  void appendGeometry(const Camera& camera, EffectDrawList& out);

 private:
  static constexpr int kPixelsPerEm = 64;  // rasterised size; the quads scale it
  std::string decodedText_;
  std::u32string codepoints_;
};

// Every active effect of the scene that the camera can see, as it sees it.
void buildEffectGeometry(SceneManager& scenes, const Camera& camera, EffectDrawList& out);

}  // namespace mb
