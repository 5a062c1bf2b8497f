#pragma once
// A flying shooter released by a drone operator: it hovers in front of its target, to one
// side, and shoots it with its own stats (its operator's stars do not scale them).
#include <glm/glm.hpp>

#include "combat/CharacterBehaviour.h"
#include "platform/object.h"
#include "platform/scene.h"

class DroneScript : public CharacterBehaviour {
 public:
  float speedDrone = 2.f;  // share of the way to the hovering spot covered per second
  glm::vec3 offSetTarget{0.f};
  mb::Ref<mb::Transform> lastTarget;

  void InitData();
  void Init() override;
  void Shoot() override;

  // The hovering spot: r1 along the target's right, r2 along its forward.
  static constexpr glm::vec2 kSideways{-5.f, 5.f};
  static constexpr glm::vec2 kAhead{2.f, 5.f};

 protected:
  void Update() override;
};

// The authored drone: its stats and looks.
struct DroneData {
  float speedDrone = 2.f;
  float rangeInit = 7.f;
  float fireRateInit = 0.6f;
  float damageInit = 5.f;
  glm::vec4 color{0.36f, 0.5f, 0.3f, 1.f};
  float hoverHeight = 2.6f;  // of the flying model above the drone's own point, world units
  float modelScale = 1.1f;
};

using DroneTemplate = mb::Prefab<DroneData>;

mb::GameObject* BuildDrone(mb::SceneManager& scenes, const DroneData& data);
DroneTemplate MakeDroneTemplate(const DroneData& data);
