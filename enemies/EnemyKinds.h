#pragma once
// The kinds of enemy: each adds a look and a rule to the walker of EnemyBehaviour — the coin
// sign over a fallen raider, the transport that drops its passengers, the hovering drone,
// the giant whose size follows its life, the hydra that splits, the mini-boss's coin burst,
// the shield that soaks hits first, and the swaying sprinter.
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemyTemplate.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"

// The coins a fallen enemy paid, floating up over its body and fading: a coin and "+N".
struct CoinSign {
  mb::Ref<mb::Transform> parentGoldInfo;
  std::vector<mb::Ref<mb::SpriteRenderer>> imageGold;
  mb::Ref<mb::TextMesh> label;

  void Hide(bool deactivate);
  // Detached from the enemy: rises 1 in 1 s, grows to full size in 0.5 s, then fades in 0.5 s.
  void Float(int coins, bool activate);
  void Destroy(mb::SceneManager& scenes, float delay = 0.f);
};

class Enemy_Basic : public EnemyBehaviour {
 public:
  CoinSign sign;  // first: the names below refer into it
  mb::Ref<mb::Transform>& parentGoldInfo = sign.parentGoldInfo;
  std::vector<mb::Ref<mb::SpriteRenderer>>& imageGold = sign.imageGold;

  void Init(bool activateLife) override;
  void DieEffect() override;
  void DestroyEnemy() override;
};

// One of ours, turned: walks and dies like a raider.
class Enemy_DoubleAgent : public mb::Component {};

class Enemy_Cargo : public EnemyBehaviour {
 public:
  glm::vec2 randomCountSpawnEnemy{2.f, 4.f};  // least and most passengers
  std::vector<EnemyTemplate> possibleSpawnEnemy;
  float rayonSpawn = 1.2f;
  mb::Ref<mb::ParticleSystem> dieEffect;

  void EditLife(float dmg) override;
  void Die(bool instante) override;
  void DieEffect() override;

 private:
  void Release();
};

class Enemy_Drone : public EnemyBehaviour {
 public:
  CoinSign sign;  // first: the names below refer into it
  glm::vec3 localInitModelPos{0.f};
  mb::Ref<mb::Transform>& parentGoldInfo = sign.parentGoldInfo;
  std::vector<mb::Ref<mb::SpriteRenderer>>& imageGold = sign.imageGold;
  mb::Ref<mb::Transform> modelDrone;

  void Init(bool activateLife) override;
  void SpecialBehaviourMovement() override;
  void DieEffect() override;
  void DestroyEnemy() override;

 private:
  void Hover();
  mb::TweenHandle hover_;
};

class Enemy_Giant : public EnemyBehaviour {
 public:
  float lifeSizeFactor = 0.01f;  // scale per life point
  float shrinkSmoothTime = 0.25f;
  float maxSize = 2.f;

  void Init(bool activateLife) override;
  void EditLife(float dmg) override;
  void DieEffect() override;
  // The size the giant's life gives it, toward which it is tweening.
  float SizeForLife() const;

 private:
  void Shrink();
};

class Enemy_Hydra : public EnemyBehaviour {
 public:
  int divisionLevel = 0;  // 0 for the first body
  int maxDivisionLevel = 3;
  int divisionSpawnsAmount = 2;
  float divisionScaleAmount = 2.f;
  float divisionLifeAmount = 2.f;
  float rayonSpawn = 1.2f;
  EnemyTemplate divisionSpawn;
  ParticleTemplate puffEffect;

  void Init(bool activateLife) override;
  void EditLife(float dmg) override;
  void Die(bool instante) override;
  void DieEffect() override;
  void DestroyEnemy() override;

 private:
  void Split();
};

class Enemy_MiniBoss : public EnemyBehaviour {
 public:
  mb::Ref<mb::ParticleSystem> coinBlast;

  void DieEffect() override;
};

class Enemy_Shield : public EnemyBehaviour {
 public:
  CoinSign sign;  // first: the names below refer into it
  float lifeShield = 30.f;
  mb::Ref<mb::GameObject> Shield;
  mb::Ref<mb::ParticleSystem> shieldExplose;
  glm::vec3 posInitLocal{0.f};
  mb::Ref<mb::Transform>& parentGoldInfo = sign.parentGoldInfo;
  std::vector<mb::Ref<mb::SpriteRenderer>>& imageGold = sign.imageGold;
  float currentLifeShield = 0.f;
  mb::Ref<mb::GameObject> LifeBarShield;
  mb::Ref<mb::Transform> reamingLifeSHield;
  float clampScaleLifeShield = 1.f;
  mb::TweenHandle idTween;

  void Init(bool activateLife) override;
  void EditLife(float dmg) override;
  void DieEffect() override;
  void DestroyEnemy() override;

 protected:
  void OnDestroy() override;

 private:
  void DamageShield(float dmg);
  void BreakShield();
};

class Enemy_Speedy : public EnemyBehaviour {
 public:
  CoinSign sign;  // first: the names below refer into it
  mb::Ref<mb::Transform>& parentGoldInfo = sign.parentGoldInfo;
  std::vector<mb::Ref<mb::SpriteRenderer>>& imageGold = sign.imageGold;
  mb::Ref<mb::Transform> modeMove;  // the model's sway holder

  void Init(bool activateLife) override;
  void SpecialBehaviourMovement() override;
  void DieEffect() override;
  void DestroyEnemy() override;

 private:
  void Sway(bool right);
};

// Where a kind's enemies are created when one of them splits or unloads: the wave that holds
// it (its parent), or the scene root for an enemy outside any wave.
mb::Transform* WaveOf(const EnemyBehaviour& enemy);
