/*
 * Builds and animates a beam made of two line renderers, a dashed core and a wider glow.
 * BuildLaserBeam creates both hidden and links them to the controller; Start then records the
 * glow's width multiplier, and Update pans the core's texture and varies the glow around that
 * record. The painted textures are made on first use and shared by later beams.
 */
#include "combat/LaserBeamController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/texture.h"

void LaserBeamController::Start() {
  // Recorded once so that the flicker is drawn around a fixed width and cannot drift. With no glow
  // linked yet, the default of 1 stays.
  if (glowRenderer) initialGlowWidth = glowRenderer->widthMultiplier;
}

void LaserBeamController::Update() {
  mb::Engine& e = engine();
  if (mb::LineRenderer* beam = beamRenderer.get())
    beam->textureOffset = {horizontalPanSpeed * static_cast<float>(e.time().time()),
                           verticalPanSpeed * e.time().deltaTime()};
  if (mb::LineRenderer* glow = glowRenderer.get())
    glow->widthMultiplier = e.random().range(initialGlowWidth - glowNoise, initialGlowWidth + glowNoise);
}

void LaserBeamController::Display(bool show) {
  for (mb::LineRenderer* r : {beamRenderer.get(), glowRenderer.get()})
    if (r) r->setEnabled(show);
}

// Only the core is asked, so a missing core reads as hidden whatever the glow does.
bool LaserBeamController::Displayed() const { return beamRenderer && beamRenderer->enabled(); }

namespace {

// Across the line (v) the light fades to the edges; along it (u) the core has bright dashes
// which, panned, read as energy running down the beam, while the glow is even.
std::shared_ptr<mb::Texture> paintBeam(bool dashes) {
  return mb::Texture::painted(64, 16, [dashes](mb::Image& image) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height) * 2.f - 1.f;
        // Clamped because the core's factor of 1.2 goes below zero at the border: in the first row
        // v is -0.9375, giving 1 - 1.055, and squaring that would bring back some light.
        const float across = std::clamp(1.f - v * v * (dashes ? 1.2f : 1.f), 0.f, 1.f);
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
        // Swings between 0.1 and 1 with two bright dashes per texture; the cosine ends where it
        // began, so repeats join without a seam.
        const float dash = dashes ? 0.55f + 0.45f * std::cos(u * 6.2831853f * 2.f) : 1.f;
        uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(std::clamp(across * across * dash, 0.f, 1.f) * 255.f);
      }
  });
}

const std::shared_ptr<mb::Texture>& beamTexture() {
  static const std::shared_ptr<mb::Texture> texture = paintBeam(true);
  return texture;
}

const std::shared_ptr<mb::Texture>& glowTexture() {
  static const std::shared_ptr<mb::Texture> texture = paintBeam(false);
  return texture;
}

mb::LineRenderer* line(mb::SceneManager& scenes, const char* name, mb::Transform& parent, float width,
                       glm::vec4 color, std::shared_ptr<mb::Texture> texture) {
  mb::GameObject* go = scenes.create(name, &parent);
  auto* r = go->addComponent<mb::LineRenderer>();
  r->useWorldSpace = true;
  // Both ends are placeholders at the world origin; set real positions before showing the line.
  r->positions = {glm::vec3(0.f), glm::vec3(0.f)};
  r->startWidth = r->endWidth = width;
  r->startColor = r->endColor = color;
  r->look.texture = std::move(texture);
  r->look.additive = true;
  r->setEnabled(false);
  return r;
}

}  // namespace

LaserBeamController* BuildLaserBeam(mb::SceneManager& scenes, mb::Transform& parent) {
  mb::GameObject* go = scenes.create("LaserBeam", &parent);
  auto* beam = go->addComponent<LaserBeamController>();
  beam->glowRenderer = line(scenes, "Glow", go->transform(), 0.7f, {0.25f, 0.75f, 1.f, 0.55f}, glowTexture());
  beam->beamRenderer = line(scenes, "Beam", go->transform(), 0.2f, {0.8f, 0.97f, 1.f, 1.f}, beamTexture());
  // One dash every 1.5 units along a beam of the ray gun's reach.
  beam->beamRenderer->textureTiling = {8.f, 1.f};
  return beam;
}
