#pragma once
// Object templates of the field's particle effects: the bursts of a spawn and a merge, and
// the marker that floats over a merge partner.
#include <glm/glm.hpp>

#include "platform/effects.h"
#include "platform/scene.h"

struct ParticleLook {
  glm::vec4 color{1.f};
  glm::vec4 colorAtEnd{1.f, 1.f, 1.f, 0.f};
  int burst = 20;                    // particles at once (0: none)
  float rateOverTime = 0.f;          // particles per second (looping markers)
  bool looping = false;
  glm::vec2 speed{1.5f, 3.f};
  glm::vec2 size{0.12f, 0.25f};
  glm::vec2 lifetime{0.4f, 0.8f};
  float gravity = 0.f;
  float radius = 0.2f;               // emission sphere
  glm::vec3 euler{0.f};              // the template's own rotation, degrees
  float ringSize = 0.f;              // > 0: a flat glowing ring under the particles
  float destroyAfter = 1.5f;         // seconds; 0 keeps the object
};

using ParticleTemplate = mb::Prefab<ParticleLook>;

// An object with a ParticleSystem playing the look (and its ring, if any).
mb::GameObject* BuildParticles(mb::SceneManager& scenes, const ParticleLook& look);
ParticleTemplate MakeParticleTemplate(const ParticleLook& look);
