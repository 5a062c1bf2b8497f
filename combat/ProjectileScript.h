#pragma once
// A projectile that flies a high arc to a point (thrown), or is moved by its shooter, and
// on arrival explodes, hurting every enemy inside its radius.
#include <vector>

#include <glm/glm.hpp>

#include "combat/Bezier.h"
#include "field/FieldEffects.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"

class CharacterBehaviour;
class Unit;

class ProjectileScript : public mb::Component, public mb::CollisionListener {
 public:
  mb::Ref<Unit> thrower_Script;
  ParticleTemplate explosion;
  std::vector<mb::Ref<mb::ParticleSystem>> Effects;
  mb::Ref<mb::TrailRenderer> trailEffect;
  float raduisImpact = 1.5f;
  float forceExplosion = 8.f;
  // Thrown: share of the arc covered per second. Shooter-moved: seconds per unit of distance.
  float speed1Unit = 1.f;
  mb::Ref<mb::GameObject> Model3D;
  bool isThrow = false;
  Bezier trajet;
  float currentProgress = 0.f;
  mb::Ref<mb::AudioSource> audioSource;

  void Throw(glm::vec3 currentTarget, Unit& _thrower);
  // Set at launch by a shooter whose damage may change while the projectile flies (the
  // hero's weapon modes): the burst deals this instead of the thrower's current damage.
  float launchDamage = -1.f;

  // Explodes now, every enemy in the radius taking launchDamage when set, else the
  // thrower's current damage (none without a thrower); `Eject` throws the enemies it hits.
  void Explose(CharacterBehaviour* thrower, bool Eject);
  void ExploseEffect();

  void OnCollisionEnter(const mb::Collision& collision) override;

 protected:
  void Update() override;
};

// Never flies by itself: its shooter moves it and calls Explose when the move ends.
class ProjectileElectric : public ProjectileScript {
 protected:
  void Update() override {}
};

// Turns a thrown projectile's model along its path.
class ProjectileRotator : public mb::Component {
 public:
  mb::Ref<ProjectileScript> projectileScript;
  glm::vec3 previousPosition{0.f};

 protected:
  void Start() override;
  void Update() override;
};

// The authored look of a projectile template.
struct ProjectileLook {
  glm::vec4 color{0.25f, 0.28f, 0.2f, 1.f};
  float size = 0.25f;  // world units across the model
  float length = 0.f;  // world units along +z: a shell or a rocket; 0 for a ball
  glm::vec4 trailColor{1.f, 0.85f, 0.5f, 0.8f};
  float trailTime = 0.4f;  // seconds a point of the trail lasts
  float trailWidth = 0.f;  // world units at its head, narrowing to a third; 0: tapering from 0.8 x size
  bool glow = false;       // bright whatever the light (a tracer, a bolt)
  float raduisImpact = 1.5f;
  float forceExplosion = 8.f;
  float speed1Unit = 1.5f;
  bool trail = true;
  bool withSound = true;
  bool electric = false;  // moved by its shooter only
  bool rotator = true;
  ParticleLook explosion;
};

using ProjectileTemplate = mb::Prefab<ProjectileLook>;

mb::GameObject* BuildProjectile(mb::SceneManager& scenes, const ProjectileLook& look);
ProjectileTemplate MakeProjectileTemplate(const ProjectileLook& look);
