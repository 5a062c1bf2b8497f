/*
 * Builds one list of triangles per camera from text, particles, lines, trails and sprites.
 * buildEffectGeometry() sets the view planes first, then each active component appends itself:
 * begin() picks texture and blending, and quad() or ribbon() culls, adds vertices and indices and
 * raises the last command's index count. Simulation is separate: it fills the particles and trail
 * points that the append methods read later. A command's indices stay contiguous because geometry
 * goes to the last command alone.
 */
#include "platform/effects.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine.h"
#include "platform/font.h"
#include "platform/texture.h"
#include "platform/utf8.h"
#include "platform/render.h"
#include "platform/sprite_atlas.h"

namespace mb {

// ---------------------------------------------------------------- draw list

void EffectDrawList::begin(const Texture* texture, bool additive) {
  if (!commands.empty() && commands.back().texture == texture && commands.back().additive == additive) return;
  // A command that got nothing (all of it out of view) takes the new state instead.
  if (!commands.empty() && commands.back().indexCount == 0) {
    // firstIndex can stay as it is: no index has been appended since this command was opened.
    commands.back().texture = texture;
    commands.back().additive = additive;
    return;
  }
  commands.push_back({texture, additive, static_cast<uint32_t>(indices.size()), 0});
}

void EffectDrawList::cullTo(const glm::mat4& m) {
  // Rows of the matrix (glm stores columns): -w <= x, y, z <= w inside.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  viewPlanes.clear();
  for (int i = 0; i < 3; ++i) {
    // Each bound becomes a plane: -w <= x is the same as dot(row 3 + row 0, p) >= 0, and x <= w
    // gives the difference of the rows.
    viewPlanes.push_back(row(3) + row(i));
    viewPlanes.push_back(row(3) - row(i));
  }
}

// Errs towards keeping: it rejects only when all points lie behind the same plane, so a shape near
// a corner of the view may pass unseen. Testing points one by one would drop a large quad whose
// corners are all outside but whose middle is in view.
bool EffectDrawList::visible(const glm::vec3* points, size_t count, float radius) const {
  for (const glm::vec4& plane : viewPlanes) {
    // The distance scale of an unnormalised plane, so that the radius is in world units.
    const float grow = radius * glm::length(glm::vec3(plane));
    bool allOutside = true;
    for (size_t i = 0; i < count && allOutside; ++i)
      allOutside = glm::dot(glm::vec3(plane), points[i]) + plane.w + grow < 0.f;
    if (allOutside) return false;
  }
  return true;
}

void EffectDrawList::quad(const glm::vec3 (&c)[4], const glm::vec4& color, glm::vec4 uv) {
  if (!visible(c, 4)) return;
  // The index count below needs a command to go to, so a quad drawn before any begin() gets plain
  // colour and alpha blending.
  if (commands.empty()) begin(nullptr, false);
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // The first two corners take the larger v, the last two the smaller, so callers pass
  // bottom-left, bottom-right, top-right, top-left to show a picture upright when its top row is
  // at v = 0.
  vertices.push_back({c[0], {uv.x, uv.y + uv.w}, color});
  vertices.push_back({c[1], {uv.x + uv.z, uv.y + uv.w}, color});
  vertices.push_back({c[2], {uv.x + uv.z, uv.y}, color});
  vertices.push_back({c[3], {uv.x, uv.y}, color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  commands.back().indexCount += 6;
}

namespace {

// A ribbon through `points` (each with its width and colour), turned to face the camera.
void ribbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
            const std::vector<glm::vec4>& colors, const glm::vec3& eye, const EffectLook& look,
            EffectDrawList& out, glm::vec2 tiling = {1.f, 1.f}, glm::vec2 offset = {0.f, 0.f}) {
  // Fewer than two points have no direction, and n - 1 would be a zero divisor below. The widths
  // and colours must be at least as many as the points.
  if (points.size() < 2) return;
  float widest = 0.f;
  for (float w : widths) widest = std::max(widest, std::abs(w));
  // Culled before begin(), so an unseen ribbon opens no command. Half the widest width is the
  // margin, since the edges lie that far from the centre line.
  if (!out.visible(points.data(), points.size(), widest * 0.5f)) return;
  out.begin(look.texture.get(), look.additive);
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths the
    // bends; the two ends use their single neighbour.
    const glm::vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
    glm::vec3 side = glm::cross(along, eye - points[i]);
    const float len = glm::length(side);
    // The cross product vanishes when neighbours coincide or the line points straight at the eye;
    // a fixed axis avoids dividing by zero.
    side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
    const glm::vec3 half = side * (widths[i] * 0.5f);
    const float u = static_cast<float>(i) / static_cast<float>(n - 1) * tiling.x + offset.x;
    out.vertices.push_back({points[i] - half, {u, tiling.y + offset.y}, colors[i]});
    out.vertices.push_back({points[i] + half, {u, offset.y}, colors[i]});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = base + 2 * i;
    // Vertices come in pairs, so segment i joins pair a, a + 1 to pair a + 2, a + 3 with two
    // triangles.
    for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) out.indices.push_back(k);
  }
  out.commands.back().indexCount += static_cast<uint32_t>((n - 1) * 6);
}

void billboardQuad(const glm::vec3& center, glm::vec2 halfSize, const Camera& camera, const glm::vec4& color,
                   const glm::vec4& uv, EffectDrawList& out) {
  const glm::vec3 right = camera.transform().right() * halfSize.x;
  const glm::vec3 up = camera.transform().up() * halfSize.y;
  const glm::vec3 corners[4] = {center - right - up, center + right - up, center + right + up, center - right + up};
  out.quad(corners, color, uv);
}

}  // namespace

const std::shared_ptr<Texture>& EffectLook::softDot() {
  // Built on the first call and shared from then on; C++ runs a static's initialiser once, even
  // with several threads.
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 64;
    Image image{n, n, std::vector<uint8_t>(n * n * 4, 255)};
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
        const float falloff = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
        // Only alpha varies; the colour stays white so that vertex colours can tint it. Squaring
        // softens the rim: halfway out, falloff is 0.5 and alpha is 63.
        image.rgba[static_cast<size_t>(y * n + x) * 4 + 3] = static_cast<uint8_t>(255.f * falloff * falloff);
      }
    return Texture::fromImage(std::move(image));
  }();
  return dot;
}

// ---------------------------------------------------------------- particles

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Playing again mid-cycle changes nothing; a restart needs Stop() first. Particles still alive
  // from an earlier run are kept.
  if (playing_) return;
  playing_ = true;
  resume();
  cycleTime_ = 0.f;
  rateCarry_ = 0.f;
  nextBurst_ = 0;
  // simulate() walks the bursts with a single index and stops at the first one not yet due, so
  // they must be in time order. Bursts added later are not sorted until the next Play().
  std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Update() may have put the component to rest, and without waking it particles emitted by hand
  // would never age.
  if (count > 0) resume();
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& rnd = engine().random();
  Particle p;
  glm::vec3 dir;
  switch (shape) {
    case Shape::Point:
    case Shape::Sphere: dir = rnd.onUnitSphere(); break;
    case Shape::Cone: {
      // A direction within coneAngle of forward, spread evenly over the cap.
      const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.f, 180.f)));
      // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly,
      // where a uniform angle would crowd them at the axis. An angle of 90 gives z from 0 to 1,
      // half the sphere.
      const float z = rnd.range(cosMax, 1.f);
      const float phi = rnd.range(0.f, glm::two_pi<float>());
      const float r = std::sqrt(std::max(0.f, 1.f - z * z));
      const glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
      dir = transform().rotation() * local;
      break;
    }
  }
  const glm::vec3 offset = shape == Shape::Point ? glm::vec3(0.f) : rnd.insideUnitSphere() * shapeRadius;
  // With worldSpace off, positions are kept relative to the emitter, and appendGeometry() adds its
  // current position when drawing.
  p.position = (worldSpace ? transform().position() : glm::vec3(0.f)) + offset;
  p.velocity = dir * rnd.range(startSpeed.x, startSpeed.y);
  // The floor keeps the division of age by lifetime in appendGeometry() valid.
  p.lifetime = std::max(1e-3f, rnd.range(startLifetime.x, startLifetime.y));
  p.size = rnd.range(startSize.x, startSize.y);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  // Stopped with nothing left to show: sleeps until played or emitted from again.
  if (!isAlive()) {
    rest();
    return;
  }
  simulate(engine().time().deltaTime());
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.f) return;
  // Age and move what is there, then emit, so a new particle starts where it was born.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // Clamped so that strong drag over a long frame stops a particle instead of reversing it: drag
    // 3 with dt 0.5 would give a factor of -0.5.
    if (drag > 0.f) p.velocity *= std::max(0.f, 1.f - drag * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Stopping ends emission only; the particles above go on moving and ageing until they expire.
  if (!playing_) return;
  cycleTime_ += dt;
  auto fireBursts = [&] {
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_; ++nextBurst_)
      Emit(bursts[nextBurst_].count);
  };
  fireBursts();
  // The fraction carries over, so low rates still emit: 10 per second at dt 0.25 gives 2.5, so 2
  // now and 0.5 kept, then 3 on the next step.
  rateCarry_ += rateOverTime * dt;
  const int fromRate = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(fromRate);
  Emit(fromRate);
  if (cycleTime_ >= duration) {
    if (looping) {
      // Keeps the overshoot so that the rhythm doesn't drift: with a duration of 1, a time of 1.25
      // becomes 0.25, and bursts due by then fire at once.
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
      nextBurst_ = 0;
      fireBursts();
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::appendGeometry(const Camera& camera, EffectDrawList& out) const {
  if (particles_.empty()) return;
  out.begin(look.texture.get(), look.additive);
  const glm::vec3 origin = worldSpace ? glm::vec3(0.f) : transform().position();
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // Linear from 1 to sizeAtEnd: with sizeAtEnd 0.5, a particle halfway through its life has 0.75
    // of its starting size. The colour below fades the same way, per channel.
    const float size = p.size * (1.f + (sizeAtEnd - 1.f) * t);
    const glm::vec4 color = p.color * (glm::vec4(1.f) + (colorAtEnd - glm::vec4(1.f)) * t);
    billboardQuad(origin + p.position, glm::vec2(size * 0.5f), camera, color, {0, 0, 1, 1}, out);
  }
}

// ---------------------------------------------------------------- lines and trails

void LineRenderer::appendGeometry(const Camera& camera, EffectDrawList& out) const {
  const size_t n = positions.size();
  if (n < 2) return;
  std::vector<glm::vec3> points(n);
  std::vector<float> widths(n);
  std::vector<glm::vec4> colors(n);
  const glm::mat4 toWorld = transform().localToWorldMatrix();
  for (size_t i = 0; i < n; ++i) {
    // Width and colour follow the point's index, not the distance along the line, so unevenly
    // spaced points give an uneven taper.
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    points[i] = useWorldSpace ? positions[i] : glm::vec3(toWorld * glm::vec4(positions[i], 1.f));
    widths[i] = (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
    colors[i] = startColor + (endColor - startColor) * t;
  }
  ribbon(points, widths, colors, camera.transform().position(), look, out, textureTiling, textureOffset);
}

void TrailRenderer::LateUpdate() {
  const double now = engine().time().time();
  // Runs before the emitting check, so a trail that has stopped emitting still fades out. Points
  // are stored oldest first.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  const glm::vec3 here = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::appendGeometry(const Camera& camera, EffectDrawList& out) const {
  // A zero time would be a divisor below.
  if (points_.size() < 2 || time <= 0.f) return;
  const double now = engine().time().time();
  std::vector<glm::vec3> points;
  std::vector<float> widths;
  std::vector<glm::vec4> colors;
  // Newest first: the head of the trail is at the object.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    const float t = std::clamp(static_cast<float>((now - it->born) / time), 0.f, 1.f);
    points.push_back(it->position);
    widths.push_back(startWidth + (endWidth - startWidth) * t);
    colors.push_back(startColor + (endColor - startColor) * t);
  }
  ribbon(points, widths, colors, camera.transform().position(), look, out);
}

// ---------------------------------------------------------------- sprites

void SpriteRenderer::setSprite(std::string_view name) {
  const SpriteAtlas& atlas = SpriteAtlas::interfaceAtlas();
  const Sprite& sprite = atlas.get(name);
  texture = atlas.sharedTexture();
  // The atlas gives two opposite corners, while uvRect holds a corner and a size: (0.25, 0.5, 0.5,
  // 0.75) becomes (0.25, 0.5, 0.25, 0.25).
  uvRect = {sprite.uv.x, sprite.uv.y, sprite.uv.z - sprite.uv.x, sprite.uv.w - sprite.uv.y};
}

void SpriteRenderer::appendGeometry(const Camera& camera, EffectDrawList& out) const {
  // Called before culling; if quad() then drops the sprite, the empty command is taken over by the
  // next begin().
  out.begin(texture.get(), additive);
  const glm::vec3 scale = transform().lossyScale();
  const glm::vec2 half = size * 0.5f * glm::vec2(scale.x, scale.y);
  if (billboard) {
    billboardQuad(transform().position(), half, camera, color, uvRect, out);
    return;
  }
  const glm::vec3 right = transform().right() * half.x, up = transform().up() * half.y, c = transform().position();
  const glm::vec3 corners[4] = {c - right - up, c + right - up, c + right + up, c - right + up};
  out.quad(corners, color, uvRect);
}

// ---------------------------------------------------------------- 3D text

void TextMesh::appendGeometry(const Camera& camera, EffectDrawList& out) {
  if (text.empty()) return;
  // Decoding runs only when the text has changed; this cache is why the method isn't const.
  if (text != decodedText_) {
    decodedText_ = text;
    codepoints_ = decodeUtf8Logged(text);
  }
  Font& font = *Font::interfaceFont();
  TextSettings settings;
  settings.size = static_cast<float>(kPixelsPerEm);
  settings.anchor = TextAnchor::UpperLeft;
  settings.wrap = false;
  // Laid out from the top-left in a huge box without wrapping, so the anchor can be applied
  // afterwards from the measured extent.
  const TextLayout layout = layoutText(font, codepoints_, glm::vec2(1e6f), settings);
  // Where the anchor falls within the text's extent, in pixels from its top-left.
  const int a = static_cast<int>(anchor);
  // Reads the anchor as a 3 by 3 grid, row by row: value 4 is column 1, row 1, so an extent of 100
  // by 40 puts the pivot at (50, 20).
  const glm::vec2 pivot(layout.extent.x * static_cast<float>(a % 3) * 0.5f,
                        layout.extent.y * static_cast<float>(a / 3) * 0.5f);
  const glm::vec3 scale = transform().lossyScale();
  // World units per layout pixel: a characterSize of 0.5 over 64 pixels makes a glyph 32 pixels
  // wide cover 0.25 units before scaling.
  const float unit = characterSize / static_cast<float>(kPixelsPerEm);
  const Transform& basis = billboard ? camera.transform() : transform();
  const glm::vec3 right = basis.right() * (unit * scale.x);
  // Layout y grows downwards, hence the negated up axis.
  const glm::vec3 down = -basis.up() * (unit * scale.y);
  const glm::vec3 origin = transform().position();
  for (const PlacedGlyph& g : layout.glyphs) {
    const AtlasGlyph& glyph = font.glyph(g.codepoint, kPixelsPerEm);
    if (!glyph.texture) continue;
    // Chosen per glyph because the texture comes with the glyph; neighbours sharing one stay in
    // the same command.
    out.begin(glyph.texture, false);
    const glm::vec2 topLeft = g.pen + glyph.offset - pivot;
    const glm::vec2 bottomRight = topLeft + glyph.size;
    auto at = [&](glm::vec2 p) { return origin + right * p.x + down * p.y; };
    const glm::vec3 corners[4] = {at({topLeft.x, bottomRight.y}), at(bottomRight), at({bottomRight.x, topLeft.y}),
                                  at(topLeft)};
    // Quad uvs run bottom-up; the atlas stores rows top-down (v0 top, v1 bottom).
    out.quad(corners, color, {glyph.uv.x, glyph.uv.y, glyph.uv.z - glyph.uv.x, glyph.uv.w - glyph.uv.y});
  }
}

// Appends to the list without clearing it, so the caller empties it between cameras. Geometry goes
// in by component type, not by depth: text first, sprites last.
void buildEffectGeometry(SceneManager& scenes, const Camera& camera, EffectDrawList& out) {
  // A camera filming a unit's portrait or an impostor sees none of the fight's effects:
  // they cost it no draw call.
  out.cullTo(camera.projectionMatrix() * camera.viewMatrix());
  for (auto* t : scenes.findObjectsOfType<TextMesh>())
    if (t->isActiveAndEnabled()) t->appendGeometry(camera, out);
  for (auto* p : scenes.findObjectsOfType<ParticleSystem>())
    if (p->isActiveAndEnabled()) p->appendGeometry(camera, out);
  for (auto* l : scenes.findObjectsOfType<LineRenderer>())
    if (l->isActiveAndEnabled()) l->appendGeometry(camera, out);
  for (auto* t : scenes.findObjectsOfType<TrailRenderer>())
    if (t->isActiveAndEnabled()) t->appendGeometry(camera, out);
  for (auto* s : scenes.findObjectsOfType<SpriteRenderer>())
    if (s->isActiveAndEnabled()) s->appendGeometry(camera, out);
}

}  // namespace mb
