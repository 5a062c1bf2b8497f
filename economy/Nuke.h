#pragma once
// The bomb the nuke button drops: it finds the ground below it, falls onto it and blows up,
// killing every enemy in its radius (a boss loses a third of its life), leaving scorch marks,
// shaking the camera. Landing after the fight has ended gives the charge back.
#include <optional>
#include <vector>

#include "field/FieldEffects.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"

class Nuke : public mb::Component {
 public:
  std::optional<mb::RaycastHit> hit;  // where the bomb lands
  mb::Ref<mb::GameObject> model3D;
  mb::Ref<mb::GameObject> dmgFloor;
  std::vector<mb::Ref<mb::SpriteRenderer>> spriteDmgFloor;
  float damage = 50.f;
  float raduisExplosion = 50.f;
  float forceExplosion = 50.f;
  mb::Ref<mb::ParticleSystem> explosion;
  bool launched = false;
  bool landed = false;

  void Launch();

 private:
  void Land();
  void Blast();
};

struct NukeLook {
  float damage = 50.f;
  float raduisExplosion = 50.f;
  float forceExplosion = 50.f;
};
using NukeTemplate = mb::Prefab<NukeLook>;

mb::GameObject* BuildNuke(mb::SceneManager& scenes, const NukeLook& look);
NukeTemplate MakeNukeTemplate(const NukeLook& look = {});
