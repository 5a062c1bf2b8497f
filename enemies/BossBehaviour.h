#pragma once
// A boss: one large enemy (a helicopter or a tank) that closes in, stops at a distance and
// counts down; destroyed in time it pays its coins, else it fires its rockets and takes its
// whole life from the base. Its life shows on the fight display's boss bar, and each boss of
// a type destroyed makes the next one of that type stronger ("BOSS_Helico", "BOSS_Tank").
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/ProjectileScript.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemyTemplate.h"
#include "platform/audio.h"
#include "platform/ease.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/tween.h"

class UIController;

class BossBehaviour : public EnemyBehaviour {
 public:
  enum class BossType : int { Helico = 0, Tank = 1 };

  // The boss on the field (its wreck too, until it is removed); empty with none.
  static inline mb::Ref<BossBehaviour> current;

  BossType typeBoss = BossType::Helico;
  mb::Ref<UIController> uiC;
  glm::vec3 distanceToGo{0.f};  // the stop line (its z)
  glm::vec3 initScaleModel{1.f};
  std::vector<mb::Ref<mb::Transform>> spawnRocketAttack;
  ProjectileTemplate RocketAttack;
  std::vector<mb::Ref<mb::Transform>> rocketList;
  float timerAttack = 12.f;
  mb::Ref<mb::Collider> ColliderBoss;
  glm::vec3 posInitLocal{0.f};
  mb::Ref<mb::AudioSource> audioS;
  int powerScaleLife = 1;
  mb::TweenHandle tweenScaleHit;
  int goldPaid = 0;  // coins already paid by salvos, taken off the coins of its destruction

  // "BOSS_Helico" / "BOSS_Tank".
  static std::string StrengthKey(BossType type);
  static const char* TypeName(BossType type);

  void Init(bool activateLife) override;
  void EditLife(float dmg) override;
  void EditLifeNuke() override;
  void Die(bool instante) override;
  void DieEffect() override;
  void AttackBoss();
  void ScaleLife();
  void StopMovement();
  // Seconds left before the salvo while the countdown runs; negative otherwise.
  float CountdownLeft() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ArmRockets();
  void Rearm();
  void StartCountdown();
  double attackAt_ = -1.0;  // game time of the salvo, while counting down
};

class HelicopterAnimations : public mb::Component {
 public:
  mb::Ref<mb::Transform> ModelGO;
  float Yamplitude = 0.35f, YDuration = 1.2f;
  std::vector<mb::Ref<mb::ParticleSystem>> LowHealthParticles;
  float ZAngle = 8.f, ZDuration = 0.6f;
  std::vector<mb::Ref<mb::ParticleSystem>> CriticalHealthParticles;
  float YAngle = 25.f, ZAngle2 = 14.f, ZDurationCritical = 0.8f;
  mb::TweenHandle shakeTween;

  void NormalAnimation();
  void LowHealth();
  void CriticalHealth();

 protected:
  void Start() override { NormalAnimation(); }
};

class TankAnimations : public mb::Component {
 public:
  mb::Ref<mb::Transform> ModelGO;
  mb::Ref<mb::Transform> TurretGO;
  float Yamplitude = 0.05f, YDuration = 0.25f;
  std::vector<mb::Ref<mb::ParticleSystem>> LowHealthParticles;
  float YAngle = 20.f, ZDuration = 1.2f;
  mb::Ease LowEase = mb::Ease::InOutSine;
  std::vector<mb::Ref<mb::ParticleSystem>> CriticalHealthParticles;
  float Yamplitude2 = 0.1f, YDuration2 = 0.12f;
  float ZAngle2 = 40.f, ZDurationCritical = 0.5f;
  mb::Ease CriticalEase = mb::Ease::InOutQuad;
  mb::TweenHandle shakeTween;

  void NormalAnimation();
  void LowHealth();
  void CriticalHealth();

 protected:
  void Start() override { NormalAnimation(); }
};

class HelicopterBOSS : public BossBehaviour {
 public:
  mb::Ref<HelicopterAnimations> scriptAnimation;
  bool activate1 = false, activate2 = false;
  void EditLife(float dmg) override;
};

class TankBOSS : public BossBehaviour {
 public:
  mb::Ref<TankAnimations> scriptAnimation;
  bool activate1 = false, activate2 = false;
  void EditLife(float dmg) override;
};

// The damage stage a hit shows: 1 low health (under 75 %), 2 critical (under 40 %), 0 none;
// one stage per hit, the low one first.
int BossStageToShow(float lifePercent, bool shownLow, bool shownCritical);

// Builds a boss (record.kind Helicopter or Tank) as a child of `parent`.
mb::GameObject* BuildBoss(mb::SceneManager& scenes, const EnemyData& record, mb::Transform* parent = nullptr);
