#pragma once
// An enemy of a wave. This first form holds what waves and the registry need: its life, its
// life level, its coins and its removal.
#include <string_view>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"

class Unit;

class EnemyBehaviour : public mb::Component {
 public:
  enum class Type : int { Normal = 0 };
  enum class State : int { IDLE = 0, RUN = 1, WALK = 2, ATTACK = 3, DEAD = 4, WIN = 5 };

  Type type = Type::Normal;
  State current_State = State::IDLE;
  bool BlockShoot = false;
  float currentLifePoint = 10.f;
  float distanceToEnd = 99999.f;  // left to walk to the base
  float lifePointMax = 10.f;
  int lifeLevelInit = 1;  // 1 .. the registry's number of life levels
  float coinValue = 1.f;  // paid once per life level at death
  bool lifeBar = false;
  mb::Ref<mb::MeshRenderer> model;  // its body takes the colour of the life level

  // Takes the colour of its life level and joins the registry's live enemies.
  void Init(bool lifeBarOn);
  void LevelUp();
  // Dies at once: pays its coins into the pending reward, unregisters, goes.
  void Die();

  // The one entry for damage: a unit's shot landing at once, a plain amount (hero, turret,
  // drone, projectile), a blast around a centre (exploding projectiles, the nuke).
  void GetHit(Unit& unitHitting);
  void GetHit(float dmg);
  void GetHitExplosion(float dmg, mb::Transform& trans, float forceExplose, float raduisImpact, bool isNuke);

  bool initialised() const { return initialised_; }

 private:
  void ApplyLifeColor();
  bool initialised_ = false;
  bool dead_ = false;
};

std::string_view enemyTypeName(EnemyBehaviour::Type type);
// False (and `out` unchanged) for a name that is no enemy kind.
bool enemyTypeFromName(std::string_view name, EnemyBehaviour::Type& out);
