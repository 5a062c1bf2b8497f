/*
 * Runs a boss through its states: it walks to a stop line, counts down in IDLE, fires in ATTACK,
 * then either reloads for another countdown or ends in DEAD. StartCountdown schedules AttackBoss,
 * and AttackBoss schedules Rearm while the fight goes on. Hits are ignored in ATTACK and DEAD.
 * Salvos and destruction share goldPaid, so the same coins are not paid twice. The helicopter and
 * tank wrap EditLife to start their damage looks, which layer looping tweens over the idle motion.
 */
#include "enemies/BossBehaviour.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "economy/CurrencyManager.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyModel.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"

namespace {

void playAll(const std::vector<mb::Ref<mb::ParticleSystem>>& systems) {
  for (const mb::Ref<mb::ParticleSystem>& s : systems)
    if (mb::ParticleSystem* ps = s.get()) ps->Play();
}

// Up by `amount` and back for ever, smoothly.
mb::TweenHandle bob(mb::Transform& t, float baseY, float amount, float duration) {
  // The tween starts where the transform stands; baseY only sets the far end, so callers pass the
  // current height.
  return mb::Engine::get()
      .tweens()
      .localMoveY(t, baseY + amount, duration)
      .setEase(mb::Ease::InOutSine)
      .setLoops(-1, mb::LoopType::Yoyo);
}

}  // namespace

// These words form the PlayerPrefs key and the sound request; changing one would lose the strength
// saved under the old key.
const char* BossBehaviour::TypeName(BossType type) { return type == BossType::Tank ? "Tank" : "Helico"; }
std::string BossBehaviour::StrengthKey(BossType type) { return std::string("BOSS_") + TypeName(type); }

// The bounds are strict, so exactly 75 shows nothing. A single hit from 80 to 30 gives 1, and the
// critical stage has to wait for the next hit, which gives 2.
int BossStageToShow(float lifePercent, bool shownLow, bool shownCritical) {
  if (lifePercent < 75.f && !shownLow) return 1;
  if (lifePercent < 40.f && !shownCritical) return 2;
  return 0;
}

// Multiplies lifePointMax in place, so it must run once per boss: strength 3 turns 200 into 600,
// and a second call would make it 1800.
void BossBehaviour::ScaleLife() {
  const std::string key = StrengthKey(typeBoss);
  powerScaleLife = mb::PlayerPrefs::GetInt(key, 1);
  if (powerScaleLife < 1) {
    mb::log::errorf("{} is {}, 1 used", key, powerScaleLife);
    powerScaleLife = 1;
  }
  lifePointMax *= static_cast<float>(powerScaleLife);
}

void BossBehaviour::Init(bool activateLife) {
  current = this;
  uiC = UIController::Instance;
  // Comes before the base Init so that the base class already meets the scaled maximum.
  ScaleLife();
  EnemyBehaviour::Init(activateLife);
  distanceToEnd = 0.f;  // never updated: units always take the boss first
  mb::GameObject* model = model3D.get();
  // The rest scale that EditLife returns to, taken before any hit has shrunk the model.
  if (model) initScaleModel = model->transform().localScale();
  const glm::vec3 p = transform().position();
  const glm::vec3 d = posToGoTMP;
  // Only p is divided. With p.z 35 and d.z 0 the stop line lies at 0 - 20 + 35 = 15.
  distanceToGo = d - p / 1.75f + p;
  if (UIController* ui = uiC.get()) ui->InitBossLife(1.f);
  if (!ColliderBoss) ColliderBoss = gameObject().getComponentInChildren<mb::Collider>();
  ArmRockets();
  if (model) posInitLocal = model->transform().localPosition();
  if (mb::AudioSource* source = audioS.get()) {
    source->setVolume(0.35f);
    if (SoundManager* sound = SoundManager::Instance.get())
      sound->PlayBossSound(TypeName(typeBoss), SoundManager::typeActionBoss::hovering, source);
  }
}

// Hangs one new rocket on each mount that still exists, as its child, so it travels with the boss
// until AttackBoss detaches it. Init and Rearm both call this.
void BossBehaviour::ArmRockets() {
  rocketList.clear();
  if (!RocketAttack.valid()) return;
  for (const mb::Ref<mb::Transform>& mount : spawnRocketAttack) {
    mb::Transform* at = mount.get();
    if (!at) continue;
    if (mb::GameObject* rocket = RocketAttack.instantiate(gameObject().scenes(), at->position(), at->rotation(), at))
      rocketList.emplace_back(&rocket->transform());
  }
}

void BossBehaviour::Update() {
  if (current_State != State::WALK) return;
  const glm::vec3 p = transform().position();
  const glm::vec3 q(p.x, p.y, distanceToGo.z);
  // q differs from p in z alone, so the distance is the gap along z. The boss comes from larger z;
  // the second test catches a step that jumps over the 0.2 window.
  if (glm::distance(p, q) <= 0.2f || distanceToGo.z > p.z) StopMovement();
}

void BossBehaviour::StopMovement() {
  current_State = State::IDLE;
  if (mb::NavMeshAgent* a = agent.get()) a->Stop();
  StartCountdown();
}

void BossBehaviour::StartCountdown() {
  if (UIController* ui = uiC.get()) ui->StartChronoBoss(timerAttack);
  // Keeps the time of the Invoke below, so that CountdownLeft can report it.
  attackAt_ = engine().time().time() + static_cast<double>(timerAttack);
  Invoke("AttackBoss", timerAttack, [this] { AttackBoss(); });
}

float BossBehaviour::CountdownLeft() const {
  if (current_State != State::IDLE || attackAt_ < 0.0) return -1.f;
  return static_cast<float>(std::max(attackAt_ - engine().time().time(), 0.0));
}

void BossBehaviour::EditLife(float dmg) {
  if (current_State == State::ATTACK || current_State == State::DEAD) return;
  currentLifePoint -= dmg;
  // The killing hit can take life below zero; the bar is held at 0.
  if (UIController* ui = uiC.get()) ui->EditBossLife(std::max(currentLifePoint, 0.f) / lifePointMax);
  if (mb::GameObject* model = model3D.get()) {
    tweenScaleHit.kill();
    mb::Ref<mb::Transform> t(&model->transform());
    const glm::vec3 rest = initScaleModel;
    // Back to the rest scale first, so that quick hits do not shrink the model further and
    // further.
    model->transform().setLocalScale(rest);
    tweenScaleHit = engine().tweens().scale(model->transform(), 0.98f * rest, 0.1f).onComplete([t, rest] {
      if (mb::Transform* at = t.get()) mb::Engine::get().tweens().scale(*at, rest, 0.1f);
    });
  }
  if (currentLifePoint <= 0.f) Die(false);
}

// A third of the full life, cut to a whole number: 500 gives 166. It goes through the virtual
// EditLife, so the damage looks react as well.
void BossBehaviour::EditLifeNuke() { EditLife(static_cast<float>(static_cast<int>(lifePointMax / 3.f))); }

void BossBehaviour::AttackBoss() {
  if (current_State == State::DEAD) return;
  // From here until Rearm the boss cannot be hurt: EditLife ignores hits in this state and the
  // collider is off.
  current_State = State::ATTACK;
  if (mb::Collider* c = ColliderBoss.get()) c->setEnabled(false);
  mb::TweenManager& tweens = engine().tweens();
  if (mb::GameObject* model = model3D.get()) {
    // Recoil: thrown back by the salvo, then settling.
    mb::Ref<mb::Transform> t(&model->transform());
    const glm::vec3 rest = posInitLocal;
    tweens.localMove(model->transform(), rest - 2.f * glm::vec3(0.f, 0.f, 1.f), 0.1f).onComplete([t, rest] {
      if (mb::Transform* at = t.get()) mb::Engine::get().tweens().localMove(*at, rest, 0.4f);
    });
  }
  for (const mb::Ref<mb::Transform>& r : rocketList) {
    mb::Transform* rocket = r.get();
    if (!rocket) continue;
    // Detached with its world pose, so that the rocket flies on its own and does not depend on the
    // boss's survival.
    rocket->setParent(nullptr, true);
    mb::Ref<ProjectileScript> projectile(rocket->gameObject().getComponent<ProjectileScript>());
    mb::Ref<mb::Transform> self(rocket);
    rocket->lookAt(glm::vec3(0.f));
    // The Refs cover a rocket destroyed in flight. One without a ProjectileScript is simply
    // removed on arrival.
    tweens.move(*rocket, glm::vec3(0.f), 0.2f).onComplete([projectile, self] {
      if (ProjectileScript* p = projectile.get()) p->ExploseEffect();
      else if (mb::Transform* t = self.get()) t->gameObject().scenes().destroy(&t->gameObject());
    });
  }
  // The fired rockets are no longer the boss's; ArmRockets fills the list again.
  rocketList.clear();
  // Coins for the damage done, even in defeat.
  const float done = lifePointMax > 0.f ? 1.f - currentLifePoint / lifePointMax : 0.f;
  // Pays only what earlier salvos have not. With 100 coins for the boss, a salvo at 40 % damage
  // pays 40, the next at 70 % pays 30, and destruction later pays the last 30.
  const int coins = std::max(static_cast<int>(done * static_cast<float>(amountGoldDead)) - goldPaid, 0);
  goldPaid += coins;
  if (CurrencyManager* bank = CurrencyManager::Instance.get()) bank->AddTMPCurrency(static_cast<float>(coins));
  VibrationManager::VibrateHeavy();
  GameManager_Game* game = gm ? gm.get() : GameManager_Game::Get();
  if (game) game->EditLife(-static_cast<int>(lifePointMax));
  // A base that outlives the salvo faces the next one: the boss reloads and counts down
  // again, open to fire, until it is destroyed or the base falls.
  if (game && !game->gameEND) Invoke("Rearm", 1.f, [this] { Rearm(); });
}

void BossBehaviour::Rearm() {
  // The boss may have been destroyed, or the fight ended, in the second since the salvo.
  if (current_State != State::ATTACK) return;
  const GameManager_Game* game = gm ? gm.get() : GameManager_Game::Get();
  if (game && game->gameEND) return;
  ArmRockets();
  if (mb::Collider* c = ColliderBoss.get()) c->setEnabled(true);
  // Set before the countdown starts, because CountdownLeft answers only in IDLE.
  current_State = State::IDLE;
  StartCountdown();
}

void BossBehaviour::Die(bool /*instante*/) {
  // Lets the coins, the saved strength and the removal happen once.
  if (current_State == State::DEAD) return;
  VibrationManager::VibrateHeavy();
  current_State = State::DEAD;
  if (mb::NavMeshAgent* a = agent.get()) {
    a->Stop();
    a->setEnabled(false);
  }
  // The object can live on for half a second in DieEffect, so the pending salvo and reload are
  // called off.
  CancelInvoke("AttackBoss");
  CancelInvoke("Rearm");
  if (CurrencyManager* bank = CurrencyManager::Instance.get())
    bank->AddTMPCurrency(static_cast<float>(std::max(amountGoldDead - goldPaid, 0)));
  if (mb::Collider* c = ColliderBoss.get()) c->setEnabled(false);
  if (EnemiesManager* registry = enemyM ? enemyM.get() : EnemiesManager::instance.get())
    registry->UnRegister(*this, true);
  // The next boss of this type reads this in ScaleLife: after a win at strength 1 it has twice its
  // basic life.
  mb::PlayerPrefs::SetInt(StrengthKey(typeBoss), powerScaleLife + 1);
  if (poofParticules.valid())
    poofParticules.instantiate(gameObject().scenes(), transform().position() + glm::vec3(0.f, 1.5f, 0.f),
                               glm::quat(1.f, 0.f, 0.f, 0.f));
  DieEffect();
}

// Without an audio source the boss goes at once. Otherwise the hovering sound gives way to a
// single explosion, and the object stays half a second, its model hidden, to let it be heard.
void BossBehaviour::DieEffect() {
  mb::AudioSource* source = audioS.get();
  if (!source) {
    gameObject().scenes().destroy(&gameObject());
    return;
  }
  source->stop();
  source->setLoop(false);
  source->setVolume(1.f);
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlayBossSound(TypeName(typeBoss), SoundManager::typeActionBoss::explose, source);
  if (mb::GameObject* model = model3D.get()) model->setActive(false);
  gameObject().scenes().destroy(&gameObject(), 0.5f);
}

void BossBehaviour::OnDestroy() {
  tweenScaleHit.kill();
  EnemyBehaviour::OnDestroy();
}

// ---------------------------------------------------------------- damage stages

namespace {

// After a hit that counted (not while firing or wrecked): the low-health or critical look,
// each once, on whichever animations the boss has.
template <class Animations>
void ShowDamageStage(const BossBehaviour& boss, bool& shownLow, bool& shownCritical, Animations* a) {
  // Guards the division below.
  if (boss.lifePointMax <= 0.f) return;
  switch (BossStageToShow(boss.currentLifePoint * 100.f / boss.lifePointMax, shownLow, shownCritical)) {
    case 1:
      // The stage is used up even when the boss has no animations.
      shownLow = true;
      if (a) a->LowHealth();
      break;
    case 2:
      shownCritical = true;
      if (a) a->CriticalHealth();
      break;
    default: break;
  }
}

}  // namespace

void HelicopterBOSS::EditLife(float dmg) {
  // Read before the base call, which can turn the state to DEAD; the killing hit therefore still
  // counts.
  const bool counts = current_State != State::ATTACK && current_State != State::DEAD;
  BossBehaviour::EditLife(dmg);
  if (counts) ShowDamageStage(*this, activate1, activate2, scriptAnimation.get());
}

void TankBOSS::EditLife(float dmg) {
  // Taken before the hit for the same reason as on the helicopter.
  const bool counts = current_State != State::ATTACK && current_State != State::DEAD;
  BossBehaviour::EditLife(dmg);
  if (counts) ShowDamageStage(*this, activate1, activate2, scriptAnimation.get());
}

void HelicopterAnimations::NormalAnimation() {
  if (mb::Transform* m = ModelGO.get()) bob(*m, m->localPosition().y, Yamplitude, YDuration);
}

void HelicopterAnimations::LowHealth() {
  playAll(LowHealthParticles);
  if (mb::Transform* m = ModelGO.get())
    shakeTween = engine().tweens().localRotate(*m, {0.f, 0.f, ZAngle}, ZDuration).setLoops(-1, mb::LoopType::Yoyo);
}

void HelicopterAnimations::CriticalHealth() {
  playAll(CriticalHealthParticles);
  mb::Transform* m = ModelGO.get();
  if (!m) return;
  mb::TweenManager& tweens = engine().tweens();
  // Removes the idle bob and the low-health tilt together, since they would fight the new tweens
  // over the same position and rotation. The new motion starts from wherever the model was caught.
  tweens.kill(m);
  bob(*m, m->localPosition().y, Yamplitude, YDuration);
  tweens.localMoveX(*m, m->localPosition().x + 2.f, 5.f).setEase(mb::Ease::InOutSine).setLoops(-1, mb::LoopType::Yoyo);
  tweens.localRotate(*m, {0.f, YAngle, ZAngle2}, ZDurationCritical).setLoops(-1, mb::LoopType::Yoyo);
}

void TankAnimations::NormalAnimation() {
  if (mb::Transform* m = ModelGO.get()) bob(*m, m->localPosition().y, Yamplitude, YDuration);
}

void TankAnimations::LowHealth() {
  playAll(LowHealthParticles);
  if (mb::Transform* turret = TurretGO.get())
    shakeTween = engine()
                     .tweens()
                     .localRotate(*turret, {0.f, YAngle, 0.f}, ZDuration)
                     .setEase(LowEase)
                     .setLoops(-1, mb::LoopType::Yoyo);
}

void TankAnimations::CriticalHealth() {
  playAll(CriticalHealthParticles);
  mb::TweenManager& tweens = engine().tweens();
  if (mb::Transform* m = ModelGO.get()) {
    tweens.kill(m);
    bob(*m, m->localPosition().y, Yamplitude2, YDuration2);
  }
  // The turret is a separate transform that killing the model's tweens does not reach, so its
  // low-health swing is stopped through the handle.
  shakeTween.kill();
  // Despite its name, ZAngle2 turns the turret about y, as YAngle did in the low stage.
  if (mb::Transform* turret = TurretGO.get())
    tweens.localRotate(*turret, {0.f, ZAngle2, 0.f}, ZDurationCritical)
        .setEase(CriticalEase)
        .setLoops(-1, mb::LoopType::Yoyo);
}
