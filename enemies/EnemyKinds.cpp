/*
 * Gives each enemy kind its own behaviour by overriding the steps of EnemyBehaviour: Init, damage,
 * death and removal. Most overrides wrap the base step, while some replace it, for instance to
 * leave no corpse. Kinds that carry others or split create the newcomers under the same wave
 * parent and initialise them before they leave the registry themselves. Coin signs and some
 * effects are detached from the body so they can outlive it, and therefore need removing on their
 * own.
 */
#include "enemies/EnemyKinds.h"

#include <algorithm>
#include <string>

#include "enemies/EnemiesManager.h"
#include "enemies/SkinEnemy.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

bool lifeBarsOn() {
  const EnemiesManager* registry = EnemiesManager::instance.get();
  // Without a registry, bars are on. Enemies created in mid-wave get their setting from here, not
  // from the enemy that released them.
  return registry ? registry->lifeDisplayEnemies : true;
}

void playRandom(const std::vector<mb::Ref<mb::ParticleSystem>>& systems) {
  if (systems.empty()) return;
  const int i = mb::Engine::get().random().range(0, static_cast<int>(systems.size()));
  if (mb::ParticleSystem* ps = systems[static_cast<size_t>(i)].get()) ps->Play();
}

// Detaches an effect from the body it sits on and plays it where it is; it goes after `life`.
void detachAndPlay(const mb::Ref<mb::ParticleSystem>& effect, float life = 2.f) {
  mb::ParticleSystem* ps = effect.get();
  if (!ps) return;
  // Keeps its world pose, and no longer goes when the body is destroyed.
  ps->transform().setParent(nullptr, true);
  ps->Play();
  ps->gameObject().scenes().destroy(&ps->gameObject(), life);
}

}  // namespace

// Newcomers are put under the same parent, so they belong to the wave of the enemy they came from.
mb::Transform* WaveOf(const EnemyBehaviour& enemy) { return enemy.transform().parent(); }

// ---------------------------------------------------------------- the coin sign

void CoinSign::Hide(bool deactivate) {
  mb::Transform* t = parentGoldInfo.get();
  if (!t) return;
  // Zero is also where Float's growth to full size begins, so a sign hidden without being
  // deactivated is ready to use.
  t->setLocalScale(glm::vec3(0.f));
  if (deactivate) t->gameObject().setActive(false);
}

// `activate` has to be true for a sign hidden with Hide(true), as Enemy_Basic does; the others are
// hidden by scale alone.
void CoinSign::Float(int coins, bool activate) {
  mb::Transform* t = parentGoldInfo.get();
  if (!t) return;
  if (activate) t->gameObject().setActive(true);
  if (mb::TextMesh* text = label.get()) text->text = "+" + std::to_string(coins);
  // Freed from the body with its world pose kept, so it rises on its own while the enemy falls or
  // vanishes.
  t->setParent(nullptr, true);
  mb::TweenManager& tweens = mb::Engine::get().tweens();
  tweens.moveY(*t, t->position().y + 1.f, 1.f);
  // The callbacks may run after the enemy is gone, so they hold copies and references of their
  // own, not this sign.
  std::vector<mb::Ref<mb::SpriteRenderer>> sprites = imageGold;
  mb::Ref<mb::TextMesh> text = label;
  mb::Ref<mb::Transform> self(t);
  // Half a second of growth, then half a second of fading, which together match the one-second
  // rise above.
  tweens.scale(*t, 1.f, 0.5f).onComplete([self, sprites, text] {
    mb::Transform* at = self.get();
    if (!at) return;
    mb::Engine::get().tweens().value(at, 1.f, 0.f, 0.5f, [sprites, text](float a) {
      for (const mb::Ref<mb::SpriteRenderer>& s : sprites)
        if (mb::SpriteRenderer* sprite = s.get()) sprite->color.a = a;
      if (mb::TextMesh* label = text.get()) label->color.a = a;
    });
  });
}

void CoinSign::Destroy(mb::SceneManager& scenes, float delay) {
  if (mb::Transform* t = parentGoldInfo.get()) scenes.destroy(&t->gameObject(), delay);
}

// ---------------------------------------------------------------- plain raider

void Enemy_Basic::Init(bool activateLife) {
  EnemyBehaviour::Init(activateLife);
  sign.Hide(true);
}

void Enemy_Basic::DieEffect() {
  EnemyBehaviour::DieEffect();
  sign.Float(amountGoldDead, true);
}

void Enemy_Basic::DestroyEnemy() {
  EnemyBehaviour::DestroyEnemy();
  // Float has detached the sign, so destroying the body does not remove it. The body lies for two
  // seconds, longer than the sign's one-second show. Using gameObject() here relies on the destroy
  // above not freeing it at once.
  sign.Destroy(gameObject().scenes());
}

// ---------------------------------------------------------------- transport

void Enemy_Cargo::EditLife(float dmg) {
  if (mb::GameObject* model = model3D.get()) {
    mb::TweenManager& tweens = engine().tweens();
    // Drops a squeeze still running, so rapid hits restart it and do not pile up tweens on one
    // scale.
    tweens.kill(&model->transform());
    // The hit may destroy the transport before the squeeze ends, so the callback checks that the
    // model still exists.
    mb::Ref<mb::Transform> t(&model->transform());
    tweens.scale(model->transform(), 0.97f, 0.1f).onComplete([t] {
      if (mb::Transform* at = t.get()) mb::Engine::get().tweens().scale(*at, 1.f, 0.1f);
    });
  }
  EnemyBehaviour::EditLife(dmg);
}

void Enemy_Cargo::Die(bool /*instante*/) {
  // A wreck unloads once.
  if (current_State == State::DEAD) return;
  // The passengers are registered before the transport leaves the registry, so the wave is
  // never empty in between.
  Release();
  // Must be detached before the base Die, which runs DieEffect at once and with it the removal of
  // the wreck.
  detachAndPlay(dieEffect);
  EnemyBehaviour::Die(true);
}

void Enemy_Cargo::Release() {
  if (possibleSpawnEnemy.empty()) return;
  mb::Random& random = engine().random();
  const int least = static_cast<int>(randomCountSpawnEnemy.x);
  // Both ends count: (2, 4) gives 2, 3 or 4 passengers. If the maximum is below the minimum, as in
  // (3, 1), it is raised and exactly 3 come out.
  const int most = std::max(static_cast<int>(randomCountSpawnEnemy.y), least);
  const int n = random.range(least, most + 1);
  const glm::vec3 p = transform().position();
  for (int i = 0; i < n; ++i) {
    const glm::vec2 c = random.insideUnitCircle();
    const int pick = random.range(0, static_cast<int>(possibleSpawnEnemy.size()));
    const EnemyTemplate& prefab = possibleSpawnEnemy[static_cast<size_t>(pick)];
    // Scattered on the ground within rayonSpawn of the wreck.
    mb::GameObject* go = prefab.instantiate(gameObject().scenes(), p + glm::vec3(rayonSpawn * c.x, 0.f, rayonSpawn * c.y),
                                            glm::quat(1.f, 0.f, 0.f, 0.f), WaveOf(*this));
    EnemyBehaviour* passenger = go ? go->getComponent<EnemyBehaviour>() : nullptr;
    if (!passenger) continue;
    // Has to be set before Init, which multiplies life and coins by it.
    passenger->lifeLevelInit = lifeLevelInit;
    passenger->Init(lifeBarsOn());
  }
}

// A wreck leaves no corpse: no fall, no grey tint, no wait.
void Enemy_Cargo::DieEffect() { DestroyEnemy(); }

// ---------------------------------------------------------------- drone

void Enemy_Drone::Init(bool activateLife) {
  // Taken first: the hover starts inside the walk's start.
  if (mb::GameObject* model = model3D.get()) localInitModelPos = model->transform().localPosition();
  EnemyBehaviour::Init(activateLife);
  sign.Hide(false);
  // Only the model hovers, so the bar is hung on it to follow, keeping its place in the world.
  if (mb::GameObject* model = model3D.get())
    if (mb::Transform* bar = lifeBar.get()) bar->setParent(&model->transform(), true);
  // Kept so that the puff in DieEffect appears at the hovering hull instead of at the root on the
  // ground.
  if (mb::MeshRenderer* r = modelRenderer.get()) modelDrone = &r->transform();
}

void Enemy_Drone::SpecialBehaviourMovement() { Hover(); }

void Enemy_Drone::Hover() {
  mb::GameObject* model = model3D.get();
  if (!model) return;
  mb::Random& random = engine().random();
  const float down = static_cast<float>(random.range(-1, 1));  // -1 or 0
  // Measured from the rest position, not the current one, so the drone never drifts off. The
  // height varies between 1.5 below and 0.5 above rest, sideways at most 0.5.
  const glm::vec3 to = localInitModelPos + 0.5f * random.insideUnitSphere() + glm::vec3(0.f, down, 0.f);
  mb::Ref<Enemy_Drone> self(this);
  // Each move starts the next, without end, until hover_ is killed; both ways of removing the
  // drone do that.
  hover_ = engine().tweens().localMove(model->transform(), to, 1.5f).setEase(mb::Ease::Linear).onComplete([self] {
    if (Enemy_Drone* drone = self.get()) drone->Hover();
  });
}

// Replaces the base effect and removes the drone on the spot. DestroyEnemy is not called, so
// stopping the hover and hiding the bar are done here too.
void Enemy_Drone::DieEffect() {
  sign.Float(amountGoldDead, false);
  const mb::Transform* hull = modelDrone.get();
  const glm::vec3 at = (hull ? hull->position() : transform().position()) + 0.5f * transform().forward();
  if (poofParticules.valid())
    poofParticules.instantiate(gameObject().scenes(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
  // One second is just the time Float needs for its rise and fade.
  sign.Destroy(gameObject().scenes(), 1.f);
  hover_.kill();
  DisplayLifePoint(false);
  gameObject().scenes().destroy(&gameObject());
}

void Enemy_Drone::DestroyEnemy() {
  hover_.kill();
  EnemyBehaviour::DestroyEnemy();
}

// ---------------------------------------------------------------- giant

float Enemy_Giant::SizeForLife() const { return std::clamp(currentLifePoint * lifeSizeFactor, 0.f, maxSize); }

// Size follows remaining life: with a factor of 0.02, 50 life gives scale 1. SizeForLife clamps,
// so overkill ends at 0 and a large life stops at maxSize.
void Enemy_Giant::Shrink() {
  mb::TweenManager& tweens = engine().tweens();
  tweens.kill(&transform());
  tweens.scale(transform(), SizeForLife(), shrinkSmoothTime);
}

void Enemy_Giant::Init(bool activateLife) {
  EnemyBehaviour::Init(activateLife);
  // The base Init sets currentLifePoint, so the size can only be worked out after it.
  Shrink();
}

void Enemy_Giant::EditLife(float dmg) {
  EnemyBehaviour::EditLife(dmg);
  // Played here so that blasts and plain damage show an effect too; in the base only a unit's shot
  // does.
  playRandom(hitParticules);
  Shrink();
}

// Replaces the corpse with a removal that has no waiting time.
void Enemy_Giant::DieEffect() {
  Invoke("DestroyEnemy", 0.f, [this] { DestroyEnemy(); });
}

// ---------------------------------------------------------------- hydra

void Enemy_Hydra::Init(bool activateLife) {
  EnemyBehaviour::Init(activateLife);
  // Runs after the base has applied the life level, once for each split so far: with a divisor of
  // 2, 40 life at divisionLevel 2 becomes 20, then 10. Scale shrinks the same way by its own
  // divisor. The first body, at level 0, is left whole.
  for (int i = 0; i < divisionLevel; ++i) {
    transform().setLocalScale(transform().localScale() / divisionScaleAmount);
    lifePointMax /= divisionLifeAmount;
    currentLifePoint /= divisionLifeAmount;
  }
}

void Enemy_Hydra::EditLife(float dmg) {
  EnemyBehaviour::EditLife(dmg);
  playRandom(hitParticules);
}

void Enemy_Hydra::Die(bool /*instante*/) {
  // A body splits once.
  if (current_State == State::DEAD) return;
  // Splits before the base Die unregisters this body, so the children already count and the wave
  // is not taken as finished.
  if (divisionLevel < maxDivisionLevel) Split();
  EnemyBehaviour::Die(true);
}

// Every body below the last level breaks up: with two spawns and a maximum level of 2, one becomes
// two, then four. Without a valid template it just dies.
void Enemy_Hydra::Split() {
  if (!divisionSpawn.valid()) return;
  mb::Random& random = engine().random();
  mb::SceneManager& scenes = gameObject().scenes();
  const glm::vec3 p = transform().position();
  const glm::vec3 scale = transform().localScale();
  for (int i = 0; i < divisionSpawnsAmount; ++i) {
    const glm::vec2 c = random.insideUnitCircle();
    // Spread across the road only, so the heads come on side by side.
    mb::GameObject* go = divisionSpawn.instantiate(scenes, p + glm::vec3(rayonSpawn * c.x, 0.f, 0.f),
                                                   glm::quat(1.f, 0.f, 0.f, 0.f), WaveOf(*this));
    auto* child = go ? go->getComponent<Enemy_Hydra>() : nullptr;
    if (child) {
      // Both levels must be set before Init, which derives the child's life, coins and size from
      // them.
      child->divisionLevel = divisionLevel + 1;
      child->lifeLevelInit = lifeLevelInit;
      child->Init(lifeBarsOn());
    }
    if (puffEffect.valid())
      if (mb::GameObject* puff = puffEffect.instantiate(scenes, p + glm::vec3(0.f, scale.y, 0.f) + 0.5f * transform().forward(),
                                                        glm::quat(1.f, 0.f, 0.f, 0.f)))
        puff->transform().setLocalScale(scale);
  }
}

void Enemy_Hydra::DieEffect() {
  // Only the smallest bodies leave a corpse; larger ones disappear, as their children take their
  // place.
  if (divisionLevel >= maxDivisionLevel) {
    EnemyBehaviour::DieEffect();
    return;
  }
  Invoke("DestroyEnemy", 0.f, [this] { DestroyEnemy(); });
}

// Stands in for the base version so that the puff matches the body: at scale 0.5 it is half as big
// and sits half a unit up.
void Enemy_Hydra::DestroyEnemy() {
  DisplayLifePoint(false);
  const glm::vec3 scale = transform().localScale();
  if (poofParticules.valid())
    if (mb::GameObject* puff = poofParticules.instantiate(
            gameObject().scenes(), transform().position() + glm::vec3(0.f, scale.y, 0.f) + 0.5f * transform().forward(),
            glm::quat(1.f, 0.f, 0.f, 0.f)))
      puff->transform().setLocalScale(scale);
  gameObject().scenes().destroy(&gameObject());
}

// ---------------------------------------------------------------- mini-boss

void Enemy_MiniBoss::DieEffect() {
  EnemyBehaviour::DieEffect();
  // Stays on the body, which lies long enough after the base effect for the burst to be seen.
  if (mb::ParticleSystem* ps = coinBlast.get()) ps->Play();
}

// ---------------------------------------------------------------- shield bearer

void Enemy_Shield::Init(bool activateLife) {
  EnemyBehaviour::Init(activateLife);
  sign.Hide(false);
  // Unlike the body's life, the shield's is not multiplied by the life level.
  currentLifeShield = lifeShield;
  // Available only now, because the base Init has just put the skin on.
  if (SkinEnemy* skin = skinScript.get()) Shield = skin->shield;
  mb::GameObject* shield = Shield.get();
  if (!shield) {
    mb::log::error("Enemy_Shield : the skin has no shield, the body takes every hit");
    // At zero EditLife sends each hit straight to the body, so the enemy works as one without a
    // shield.
    currentLifeShield = 0.f;
    BlockShoot = false;
    if (mb::GameObject* bar = LifeBarShield.get()) bar->setActive(false);
    return;
  }
  posInitLocal = shield->transform().localPosition();
  if (mb::GameObject* bar = LifeBarShield.get()) {
    // As a child of the shield, the bar follows it and vanishes with it. It stays hidden until the
    // first hit.
    bar->transform().setParent(&shield->transform(), false);
    bar->transform().setLocalPosition({0.f, 0.1f, 0.f});
    bar->setActive(false);
  }
  clampScaleLifeShield = 1.f;
  if (mb::Transform* fill = reamingLifeSHield.get()) fill->setLocalScale(glm::vec3(1.f));
}

void Enemy_Shield::EditLife(float dmg) {
  if (currentLifeShield <= 0.f) {
    EnemyBehaviour::EditLife(dmg);
    return;
  }
  if (mb::GameObject* shield = Shield.get()) {
    // A knock back and forth.
    mb::TweenManager& tweens = engine().tweens();
    mb::Transform& t = shield->transform();
    tweens.kill(&t);
    // Back to rest before each knock; otherwise quick hits would start from a shifted place and
    // the shield would creep away.
    t.setLocalPosition(posInitLocal);
    mb::Ref<mb::Transform> at(&t);
    const float z = posInitLocal.z;
    tweens.localMoveZ(t, z - 0.01f, 0.1f).onComplete([at, z] {
      if (mb::Transform* tt = at.get()) mb::Engine::get().tweens().localMoveZ(*tt, z, 0.1f);
    });
  }
  if (mb::GameObject* bar = LifeBarShield.get(); bar && !bar->activeSelf()) bar->setActive(true);
  DamageShield(dmg);  // the body takes nothing, even of a hit that breaks the shield
}

void Enemy_Shield::DamageShield(float dmg) {
  currentLifeShield -= dmg;
  idTween.kill();
  // Overkill is held at 0: a hit of 8 on a shield with 5 left brings the value to -3 but the bar
  // only to empty, and the extra 3 are lost.
  const float target = lifeShield > 0.f ? std::max(currentLifeShield, 0.f) / lifeShield : 0.f;
  idTween = engine().tweens().to<float>(
      this, [this] { return clampScaleLifeShield; },
      [this](float v) {
        clampScaleLifeShield = v;
        if (mb::Transform* fill = reamingLifeSHield.get()) fill->setLocalScale({v, 1.f, 1.f});
      },
      target, 0.1f);
  if (currentLifeShield <= 0.f) BreakShield();
}

// Reached once, since EditLife no longer calls DamageShield when the shield's life is gone. The
// tween stops first because its fill disappears with the shield, and the effect is detached before
// that too.
void Enemy_Shield::BreakShield() {
  idTween.kill();
  BlockShoot = false;  // straight shots now pass through
  detachAndPlay(shieldExplose);
  if (mb::GameObject* shield = Shield.get()) gameObject().scenes().destroy(shield);
}

void Enemy_Shield::DieEffect() {
  EnemyBehaviour::DieEffect();
  sign.Float(amountGoldDead, false);
}

void Enemy_Shield::DestroyEnemy() {
  EnemyBehaviour::DestroyEnemy();
  sign.Destroy(gameObject().scenes());
}

void Enemy_Shield::OnDestroy() {
  // This tween also calls back into the enemy; the base only stops the one for the body's bar.
  idTween.kill();
  EnemyBehaviour::OnDestroy();
}

// ---------------------------------------------------------------- sprinter

void Enemy_Speedy::Init(bool activateLife) {
  EnemyBehaviour::Init(activateLife);
  sign.Hide(false);
}

void Enemy_Speedy::SpecialBehaviourMovement() { Sway(true); }

// Moves the inner holder, not the root, so the path, the distance to the base and the progress
// check are unaffected.
void Enemy_Speedy::Sway(bool right) {
  mb::Transform* holder = modeMove.get();
  if (!holder) return;
  mb::Random& random = engine().random();
  const float amount = right ? random.range(0.2f, 0.75f) : random.range(-0.75f, -0.2f);
  const float time = random.range(1.f, 1.5f);
  const glm::vec3 side = holder->localRotation() * glm::vec3(1.f, 0.f, 0.f);
  mb::Ref<Enemy_Speedy> self(this);
  // The target is an offset from the parent's origin, not from the current place, so swings to
  // either side stay within 0.75 of the centre and do not add up.
  engine().tweens().localMove(*holder, side * amount, time).onComplete([self, right] {
    Enemy_Speedy* speedy = self.get();
    if (!speedy) return;
    if (right) {
      // After a swing right only death stops the return; after one left it goes on only while
      // walking. A winning enemy therefore finishes on the left before its dance goes on
      // undisturbed.
      if (speedy->current_State != State::DEAD) speedy->Sway(false);
    } else if (speedy->current_State == State::WALK) {
      speedy->Sway(true);
    }
  });
}

void Enemy_Speedy::DieEffect() {
  EnemyBehaviour::DieEffect();
  sign.Float(amountGoldDead, false);
}

void Enemy_Speedy::DestroyEnemy() {
  EnemyBehaviour::DestroyEnemy();
  // Floating freed the sign from the body, so it has to be removed separately.
  sign.Destroy(gameObject().scenes());
}
