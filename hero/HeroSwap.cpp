/*
 * Swaps the hero between three prebuilt weapon sets by writing one of them into slot 0 of the
 * lists inherited from Hero. A mode change passes from CurrentMode through OnModeChanged to the
 * listener added in OnEnable, which runs SwitchMode. Base damage and range come from the mode, and
 * the damage upgrade is multiplied in afterwards. The wheel has two states: wheelTarget_ flips as
 * soon as a move begins, while isWeaponWheelOpen follows when the tween ends.
 */
#include "hero/HeroSwap.h"

#include <algorithm>

#include "combat/IkUnit.h"
#include "enemies/EnemyBehaviour.h"
#include "flow/GameLayers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

// These strings are also the keys for authored modes: HeroModeStats matches record names against
// them, so changing one here makes the old name unknown there.
const char* HeroSwap::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Rifle:
      return "Rifle";
    case Mode::Gun:
      return "Gun";
    case Mode::Bazooka:
      return "Bazooka";
  }
  return "Rifle";
}

// Null for a value outside the enum, which an integer cast can produce; ApplyMode checks for it.
HeroSwap::WeaponSet* HeroSwap::Set(Mode mode) {
  switch (mode) {
    case Mode::Rifle:
      return &rifle;
    case Mode::Gun:
      return &gun;
    case Mode::Bazooka:
      return &bazooka;
  }
  return nullptr;
}

void HeroSwap::OnEnable() {
  // The zero test keeps a repeated enable from adding a second handler, which would run every
  // switch twice.
  if (modeListener_ == 0) modeListener_ = OnModeChanged.add([this](Mode mode) { SwitchMode(mode); });
}

void HeroSwap::OnDisable() {
  OnModeChanged.remove(modeListener_);
  modeListener_ = 0;
}

void HeroSwap::OnDestroy() {
  // The wheel lives on the fight display and may outlast the hero: its tween must not call back.
  wheelTween_.kill();
  Hero::OnDestroy();
}

// --- the mode

void HeroSwap::CurrentMode(Mode mode) {
  if (mode == currentMode) return;
  // Stored before the event is raised, so a handler that reads CurrentMode() sees the new mode.
  currentMode = mode;
  OnModeChanged.invoke(mode);
}

void HeroSwap::Init() {
  // Every set's model starts hidden; the start mode's comes back with its set.
  for (WeaponSet* set : {&rifle, &gun, &bazooka})
    if (set->model) set->model->setActive(false);
  // Called directly because CurrentMode(currentMode) would return early. It precedes Hero::Init so
  // that the base finds slot 0 filled.
  ApplyMode(currentMode);
  Hero::Init();
  // All three rigs are prepared here, hidden ones included, because ApplyMode only changes which
  // one is referenced.
  for (WeaponSet* set : {&rifle, &gun, &bazooka})
    if (set->aim) set->aim->Init(*this);
  ApplyStats();
}

void HeroSwap::SwitchMode(Mode newMode) {
  mb::log::info(std::string("Hero weapon: ") + ModeName(newMode));
  // Must come before ReadyToFight, whose ApplyStats works from the damageInit and rangeInit set
  // here.
  ApplyMode(newMode);
  ReadyToFight();
  CloseWeaponWheel();
}

// An unknown mode changes nothing beyond the log. Applying the mode already in hand does not hide
// its model.
void HeroSwap::ApplyMode(Mode mode) {
  WeaponSet* next = Set(mode);
  if (!next) {
    mb::log::error("HeroSwap: no weapon set for mode " + std::to_string(static_cast<int>(mode)));
    return;
  }
  if (model3D.empty()) model3D.resize(1);
  if (mb::GameObject* old = model3D[0].get(); old && old != next->model.get()) {
    // A punch running on the model put away would leave it swollen for its next turn.
    if (!objID.empty()) objID[0].kill();
    if (!ScaleInitModel3D.empty()) old->transform().setLocalScale(ScaleInitModel3D[0]);
    old->setActive(false);
  }
  // Stopped while slot 0 still refers to the outgoing flash; a few lines down it is overwritten.
  if (!gunFireEffect.empty() && gunFireEffect[0]) gunFireEffect[0]->Stop(true);
  // The lists only grow, to at least one entry; entries after the first are left as they are.
  anim.resize(std::max<size_t>(anim.size(), 1));
  scriptIK.resize(std::max<size_t>(scriptIK.size(), 1));
  pivotShoot.resize(std::max<size_t>(pivotShoot.size(), 1));
  gunFireEffect.resize(std::max<size_t>(gunFireEffect.size(), 1));
  model3D[0] = next->model;
  ModelParent = next->model;
  anim[0] = next->animator;
  scriptIK[0] = next->aim;
  pivotShoot[0] = next->muzzle;
  gunFireEffect[0] = next->effect;
  projectile = next->projectile;
  animator = next->animator;
  if (mb::Animator* a = animator.get();
      a && next->animatorController && a->controller() != next->animatorController)
    a->setController(next->animatorController);
  // The index stays within the three entries because Set has already turned other values away.
  const ModeStats& stats = modeStats[static_cast<size_t>(mode)];
  damageInit = stats.damageInit;
  rangeInit = stats.rangeInit;
  // The rifle and the gun show a tracer from the muzzle; the bazooka's rocket is real.
  fakeShoot = mode != Mode::Bazooka;
  if (next->model) next->model->setActive(true);
}

// The ratio of the upgrade's current value to its level-0 value: 18 over 12 gives 1.5. A missing
// upgrade, or a level-0 value that is not above zero, gives 1 and avoids the division; a negative
// ratio becomes 0.
float HeroSwap::DamageUpgradeFactor() const {
  auto it = dicoUpgrade.find(typeUpgrade::Damage);
  if (it == dicoUpgrade.end() || !(it->second.valueInitUpgrade > 0.f)) return 1.f;
  return std::max(it->second.currentMAXUpgrade / it->second.valueInitUpgrade, 0.f);
}

float HeroSwap::ModeDamage() const { return damageInit * DamageUpgradeFactor(); }

// Only damage is scaled by an upgrade; range is the mode's own figure.
void HeroSwap::ApplyStats() {
  currentDamage = ModeDamage();
  currentRange = rangeInit;
}

void HeroSwap::ReadyToFight() {
  Hero::ReadyToFight();
  // Upgrades bought in the menu since the hero started count from the first shot of the fight.
  ApplyStats();
}

// --- the wheel

bool HeroSwap::TakesTouch(glm::vec2 screenPosition) {
  // A dead hero leaves the wheel as it is and reports the touch as not taken.
  if (Dead) return false;
  return HandleClick(screenPosition);
}

bool HeroSwap::HandleClick(glm::vec2 screenPosition) {
  bool onHero = false;
  if (const mb::Camera* camera = mb::Camera::main()) {
    // A zero `hero` field falls back to the HeroBody layer. The mask keeps other layers from
    // blocking the ray.
    const uint32_t mask = hero != 0 ? hero : GameLayers::Mask(GameLayers::HeroBody);
    onHero = mb::Physics::of(engine())
                 .raycast(camera->screenPointToRay(screenPosition), mb::Physics::kInfinity, mask)
                 .has_value();
  }
  if (onHero)
    OpenWeaponWheel();
  else
    CloseWeaponWheel();
  return onHero;
}

void HeroSwap::OpenWeaponWheel() {
  if (wheelTarget_) return;  // open, or opening
  mb::GameObject* wheel = weaponWheel.get();
  if (!wheel) {
    mb::log::error("HeroSwap: no weapon wheel to open");
    return;
  }
  // Set only once a wheel is known to exist, so a failed open can be tried again.
  wheelTarget_ = true;
  // Ends a close still running, whose scaling would work against this one.
  wheelTween_.kill();
  wheel->setActive(true);
  // A Ref, not a raw pointer, so the callback can tell when the hero has gone.
  mb::Ref<HeroSwap> self(this);
  wheelTween_ = engine()
                    .tweens()
                    .scale(wheel->transform(), 1.f, kWheelTweenSeconds)
                    .setEase(mb::Ease::OutBack)
                    .onComplete([self] {
                      if (HeroSwap* h = self.get()) h->UpdateWeaponWheelState();
                    });
}

void HeroSwap::CloseWeaponWheel() {
  if (!wheelTarget_) return;  // closed, or closing
  wheelTarget_ = false;
  // The wheel stays active while it shrinks; UpdateWeaponWheelState hides it at the end.
  wheelTween_.kill();
  mb::GameObject* wheel = weaponWheel.get();
  if (!wheel) return;
  mb::Ref<HeroSwap> self(this);
  wheelTween_ = engine()
                    .tweens()
                    .scale(wheel->transform(), 0.f, kWheelTweenSeconds)
                    .setEase(mb::Ease::InBack)
                    .onComplete([self] {
                      if (HeroSwap* h = self.get()) h->UpdateWeaponWheelState();
                    });
}

void HeroSwap::UpdateWeaponWheelState() {
  isWeaponWheelOpen = wheelTarget_;
  // A closed wheel takes no touch and costs no drawing.
  if (!isWeaponWheelOpen)
    if (mb::GameObject* wheel = weaponWheel.get()) wheel->setActive(false);
}

// --- firing

void HeroSwap::Shoot() {
  // Read before Hero::Shoot, so the decision rests on the state the shot began with, even if that
  // call spends the last round.
  const UpgradeHero* bullets = GetUpgrade(typeUpgrade::Bullet);
  const bool fires = !reLoading && bullets && bullets->currentValueUpgrade > 0.f;
  // Taken before the direct hit, which may fell the target.
  const EnemyBehaviour* target = current_Target.get();
  const glm::vec3 aim = target ? target->transform().position() : glm::vec3(0.f);
  const glm::vec3 aimForward = target ? target->transform().forward() : glm::vec3(0.f);
  Hero::Shoot();
  // After the base call `target` is only tested for null, never followed; the rocket uses the
  // copied position and direction.
  if (fires && target && currentMode == Mode::Bazooka) LaunchRockets(aim, aimForward);
}

void HeroSwap::LaunchRockets(glm::vec3 aim, glm::vec3 aimForward) {
  if (!projectile.valid()) return;
  mb::SceneManager& scenes = engine().scenes();
  // Half a unit up, one unit ahead of the enemy on its way.
  const glm::vec3 end = aim + glm::vec3(0.f, 0.5f, 0.f) + aimForward;
  // Measured from the hero to the enemy, not from each muzzle, so rockets of one shot share a
  // flight time: 10 units at 0.06 seconds per unit take 0.6 seconds.
  const float distance = glm::length(aim - transform().position());
  mb::Ref<HeroSwap> self(this);
  for (const mb::Ref<mb::Transform>& muzzle : pivotShoot) {
    if (!muzzle) continue;
    mb::GameObject* shot = projectile.instantiate(scenes, muzzle->position(), muzzle->rotation());
    if (!shot) continue;
    ++rocketsLaunched;
    mb::Transform& t = shot->transform();
    // Aiming at the rocket's own height turns it sideways only and keeps it level.
    t.lookAt({aim.x, t.position().y, aim.z});
    ProjectileScript* script = shot->getComponent<ProjectileScript>();
    // Copied at launch, so a later weapon change does not alter the figure this rocket carries.
    if (script) script->launchDamage = currentDamage;
    if (auto* trail = shot->getComponent<mb::TrailRenderer>()) trail->emitting = true;
    mb::Ref<ProjectileScript> flying(script);
    engine().tweens().move(t, end, script ? script->speed1Unit * distance : 0.f).onComplete([flying, self] {
      if (ProjectileScript* p = flying.get()) p->Explose(self.get(), true);
    });
  }
}
