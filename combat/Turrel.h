#pragma once
// The turret the spy drops at the start of a fight: a shooter of its own on the ground, with
// its own authored range, interval and damage (never scaled by the spy's stars).
#include <glm/glm.hpp>

#include "combat/CharacterBehaviour.h"
#include "platform/scene.h"

struct TurrelData {
  float range = 6.f;                          // world units
  float fireRate = 0.8f;                      // seconds between shots
  float damage = 15.f;                        // per shot
  glm::vec4 color{0.12f, 0.12f, 0.14f, 1.f};  // the spy's own colour on its casing
};

using TurrelTemplate = mb::Prefab<TurrelData>;

class Turrel : public CharacterBehaviour {
 public:
  void Init() override;
  // Current range, interval and damage from the authored ones.
  void InitData();
  // The flash, the turret's own shot sound, and always the authored damage on the target.
  void Shoot() override;
  void DestroyTurrel();
};

// The turret's object: a low tripod with a gun head that turns toward its target, a muzzle
// and its flash.
mb::GameObject* BuildTurrel(mb::SceneManager& scenes, const TurrelData& data);
TurrelTemplate MakeTurrelTemplate(const TurrelData& data);
// The turret springs open from the ground (a short scale tween; the head rises last).
void UnfoldTurrel(Turrel& turrel);
