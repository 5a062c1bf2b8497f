#pragma once
// The base of every shooter (a placed soldier, the hero, a drone, a turret): its own cadence
// of range queries, the choice of the enemy nearest the base, aiming, muzzle flashes, the
// visual projectile, and a ragdoll death.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/ProjectileScript.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/tween.h"

class EnemyBehaviour;
class FieldManager;
class GameManager_Game;
class IkUnit;
class ObjUnitScript;
class SoundManager;
class UnitsManager;

class CharacterBehaviour : public mb::Component {
 public:
  // Whether a timed bonus runs right now; the bonus manager answers once it exists (left
  // empty, no bonus runs).
  static inline std::function<bool()> autoHeroBonusActive;
  static inline std::function<bool()> fireRateBonusActive;

  mb::Ref<GameManager_Game> gm;
  mb::Ref<UnitsManager> unitsM;
  mb::Ref<FieldManager> fieldM;
  mb::Ref<SoundManager> soundM;

  bool canShoot = true;
  bool Dead = false;
  bool Hero = false;

  float rangeInit = 6.f;  // world units with 1 star
  float currentRange = 6.f;
  float rangeLVLUPMultiplicator = 1.f;
  float fireRateInit = 1.f;  // seconds between shots with 1 star
  float currentFireRate = 1.f;
  float FireRateLVLUPMultiplicator = 1.f;
  float damageInit = 10.f;
  float currentDamage = 10.f;
  float DamageLVLUPMultiplicator = 1.f;
  double lastShoot = 0.0;  // engine time of the last shot attempt
  uint32_t layerEnemy = 0;

  mb::Ref<EnemyBehaviour> current_Target;
  mb::Ref<mb::Transform> current_Transform_Target;

  mb::Ref<mb::GameObject> ModelParent;
  std::vector<mb::Ref<mb::GameObject>> model3D;  // one shooter each, with its own range sphere
  std::vector<mb::Ref<mb::Rigidbody>> rigidbodyModel;
  std::vector<glm::vec3> ScaleInitModel3D;
  std::vector<mb::Ref<mb::Animator>> anim;
  std::vector<mb::Ref<IkUnit>> scriptIK;
  std::vector<mb::Ref<mb::Transform>> pivotShoot;
  bool fakeShoot = false;
  ProjectileTemplate projectile;
  std::vector<mb::Ref<mb::ParticleSystem>> gunFireEffect;
  std::vector<mb::Ref<ObjUnitScript>> ObjectLookAt;
  std::vector<mb::Ref<mb::AudioSource>> audioSources;
  bool manageOwnSound = false;
  bool firstShoot = true;
  mb::Ref<mb::Collider> colider;
  std::vector<mb::Collider*> listEnemies;  // the last range query, valid for that frame only

  virtual void Init();
  // Range query and firing; `automatic` is false for the player's tap on the hero.
  void CheckEnemies(bool automatic);
  void ShootIndividually(int model, const std::vector<mb::Collider*>& colliders);
  void RealStartShoot() { canShoot = true; }
  virtual void Shoot();
  virtual void ReadyToFight();
  virtual void Die();
  // The hint shown when the player taps a shooter that cannot fire (the hero's empty magazine).
  virtual void ReloadSpawn() {}
  void SetRigidbody(bool on);

  // World position of model `m` (the shooter's own when it has no models).
  glm::vec3 ModelPosition(int m) const;
  int ModelCount() const { return model3D.empty() ? 1 : static_cast<int>(model3D.size()); }
  double Now() const;

 protected:
  void Start() override { Init(); }
  void Update() override;

 private:
  void FakeProjectile(int model);
};
