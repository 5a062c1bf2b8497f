#pragma once
// An enemy: walks from the spawn area to the base (a straight approach, then its navigation
// agent), takes hits from every shooter, projectile and the nuke, dies paying its coins, or
// reaches the base and takes its maximum life from it.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "field/FieldEffects.h"

class EnemiesManager;
class GameManager_Game;
class SkinEnemy;
class Unit;

// The damage of one shot of the unit (its current damage).
float UnitDamage(const Unit& unit);

class EnemyBehaviour : public mb::Component {
 public:
  enum class Type : int { Normal = 0, Big = 1, Speedy = 2, Shield = 3, Cargot = 4, BOSS = 5, Drone = 6, MiniBoss = 7, UA = 8 };
  enum class State : int { IDLE = 0, RUN = 1, WALK = 2, ATTACK = 3, DEAD = 4, WIN = 5 };

  Type typeEnemy = Type::Normal;
  bool HumanBehaviour = true;  // the skin is a figure; false: a plain model
  bool BlockShoot = false;     // a straight shot stops on this enemy
  mb::Ref<GameManager_Game> gm;
  mb::Ref<EnemiesManager> enemyM;
  State current_State = State::IDLE;
  bool lifeOn = false;                 // the life bar is used
  float pourcentActivateLife = 100.f;  // life % at or under which the bar shows; 100: from the start
  mb::Ref<mb::Transform> lifeBar;
  mb::Ref<mb::Transform> lifeRemaning;  // the bar's fill, scaled along x
  float clampScaleLife = 1.f;
  bool lifeActivate = false;
  float lifePointMax = 10.f;  // authored, multiplied by the life level at Init
  float currentLifePoint = 10.f;
  std::vector<mb::Ref<mb::ParticleSystem>> hitParticules;
  ParticleTemplate poofParticules;
  mb::Ref<mb::GameObject> model3D;  // holder of the skin
  std::vector<mb::Ref<mb::MeshRenderer>> skinnedModelRenderer;
  mb::Ref<mb::MeshRenderer> modelRenderer;
  mb::Ref<mb::Animator> anim;
  mb::Ref<SkinEnemy> skinScript;
  mb::Ref<mb::NavMeshAgent> agent;
  bool visible = true;            // the agent has taken over from the straight approach
  float distanceToEnd = 99999.f;  // to the final target; units aim at the smallest
  glm::vec4 deadEnemyMat{0.32f, 0.3f, 0.3f, 1.f};  // the corpse's colour
  int amountGoldDead = 10;                          // multiplied by the life level at Init
  mb::Ref<mb::Rigidbody> rigd;
  mb::Ref<mb::Collider> collider;
  int lifeLevelInit = 1;  // 1 .. the registry's number of life levels
  mb::Ref<mb::GameObject> planeOpti;  // the impostor plane; absent: always drawn in 3D
  bool isOpti = false;
  float distanceToStopOpti = 0.f;
  float distanceToStartNavMesh = 0.f;
  mb::TweenHandle lifeDotTween;
  glm::vec3 posPreviousMove{0.f};
  float timerCheckMovement = 2.f;  // seconds between progress checks
  double previousTimeCheckMove = 0.0;
  glm::vec3 posToGoFinal{0.f};
  glm::vec3 posToGoTMP{0.f};
  glm::vec3 directionToGo{0.f, 0.f, -1.f};
  bool exploseDie = false;
  glm::vec3 posEjecter{0.f};
  float forceExplosion = 0.f;
  float raduis = 1.f;
  // The template's own figure (an EnemyLook), worn in the colours the world gives its type;
  // -1: the type's figure.
  int ownLook = -1;

  // Registers, puts on the skin and the life level, and starts walking.
  virtual void Init(bool activateLife);
  virtual void EditLife(float dmg);
  virtual void EditLifeNuke();
  virtual void SpecialBehaviourMovement() {}
  virtual void Die(bool instante);
  virtual void DieEffect();
  virtual void DestroyEnemy();

  // One more life level; only has effect before Init.
  void LevelUp();

  // The one entry for damage: a unit's shot landing at once, a plain amount (hero, turret,
  // drone, projectile), a blast around a centre (exploding projectiles, the nuke).
  void GetHit(Unit& unitHitting);
  void GetHit(float dmg);
  void GetHitExplosion(float dmg, mb::Transform& trans, float forceExplose, float raduisImpact, bool isNuke);

  void Attack();
  void Dance();
  void SetOpti(bool opti);
  void DisplayLifePoint(bool display);

 protected:
  void Update() override;
  void OnDestroy() override;

  void SetWorldSkin();
  void SetStadeLife();
  void InitLifePoint();
  void ChangeMatSkin(glm::vec4 mat);
  void StartRun();
  void CheckDistanceToArrived();
  void Explose();
  void TweenLifeBar();
  void FaceImpostorToCamera();
  // A body lying on (or across) a field case, where the army stands, or fallen onto one.
  bool BodyOnTheField() const;
  // The body shrinks away into its puff at once instead of lying among the soldiers.
  void LeaveTheField();

 private:
  bool leavingField_ = false;
};

std::string_view enemyTypeName(EnemyBehaviour::Type type);
// False (and `out` unchanged) for a name that is no enemy kind.
bool enemyTypeFromName(std::string_view name, EnemyBehaviour::Type& out);
