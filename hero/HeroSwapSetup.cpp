#include "hero/HeroSwapSetup.h"

#include "combat/ArmyProjectiles.h"
#include "combat/CombatEffects.h"
#include "combat/IkUnit.h"
#include "combat/SoldierRig.h"
#include "flow/GameLayers.h"
#include "hero/HeroSetup.h"
#include "hero/WeaponWheel.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/physics.h"
#include "platform/rig.h"
#include "shop/EquipedItemsDisplayer.h"

namespace {

constexpr glm::vec4 kHeroUniform{0.2f, 0.32f, 0.62f, 1.f};
constexpr float kHeroScale = 1.3f;
constexpr int kHeroLevel = 5;  // the soldier's build: shoulder pads and crest, a cut above the army

// Where each weapon's shot leaves, in its "weapon" bone (which sits at the grip).
constexpr glm::vec3 kRifleMuzzle{0.f, 0.04f, 0.42f};
constexpr glm::vec3 kGunMuzzle{-0.08f, 0.02f, 0.27f};
constexpr glm::vec3 kBazookaMuzzle{0.f, 0.24f, 0.46f};

// Each weapon in a finish of its own, so the hero's hands read from across the field: a
// walnut-and-black rifle, a steel pistol, an olive launcher.
constexpr glm::vec4 kRifleFinish{0.36f, 0.24f, 0.14f, 1.f};
constexpr glm::vec4 kGunFinish{0.72f, 0.74f, 0.78f, 1.f};
constexpr glm::vec4 kBazookaFinish{0.38f, 0.45f, 0.22f, 1.f};

// The body a touch on the hero finds: a little wider than the figure, so a thumb finds it.
constexpr float kBodyRadius = 0.75f;
constexpr float kBodyHeight = 2.1f;

ParticleLook RifleFlash() { return CombatEffects::MuzzleFlash(); }

// A sidearm's pop: smaller and quicker than the rifle's.
ParticleLook GunFlash() {
  ParticleLook l = CombatEffects::MuzzleFlash();
  l.burst = 4;
  l.size = {0.1f, 0.2f};
  l.lifetime = {0.04f, 0.08f};
  return l;
}

// The launch: a wide orange burst with grey smoke rolling off it.
ParticleLook BazookaFlash() {
  ParticleLook l = CombatEffects::MuzzleFlash();
  l.color = {1.f, 0.7f, 0.25f, 1.f};
  l.colorAtEnd = {0.45f, 0.42f, 0.4f, 0.f};
  l.burst = 14;
  l.speed = {0.8f, 2.2f};
  l.size = {0.25f, 0.5f};
  l.lifetime = {0.15f, 0.35f};
  l.radius = 0.12f;
  return l;
}

// The hero's rocket: bigger than the army's, with a long bright trail so its flight reads
// from the base to the blast.
ProjectileLook HeroRocket() {
  ProjectileLook l = ArmyProjectiles::Rocket();
  l.color = {0.36f, 0.4f, 0.28f, 1.f};
  l.size = 0.22f;
  l.length = 0.75f;
  l.raduisImpact = 2.2f;
  l.forceExplosion = 10.f;
  l.speed1Unit = 0.06f;  // seconds per unit of the way: 15 m in 0.9 s
  l.trailColor = {1.f, 0.62f, 0.2f, 1.f};
  l.trailTime = 0.45f;
  l.trailWidth = 0.3f;
  l.explosion = CombatEffects::Explosion(l.raduisImpact);
  return l;
}

// A soldier holding `weapon` under `root`, hidden until its mode comes, with its animator,
// aiming rig, muzzle and flash.
HeroSwap::WeaponSet BuildSet(mb::SceneManager& scenes, mb::Transform& root, const char* name,
                             SoldierWeapon weapon, glm::vec4 finish, glm::vec3 muzzleAt,
                             const ParticleLook& flash, ProjectileTemplate projectile) {
  HeroSwap::WeaponSet set;
  mb::GameObject* model = scenes.create(name, &root);
  auto materials = SoldierModel::materials(kHeroUniform, kHeroLevel);
  materials[SoldierModel::Weapon] = mb::Material::shared(finish, std::string("hero-weapon-") + name);
  mb::GameObject* soldier = mb::buildAnimatedRig(scenes, *SoldierRig::rig(weapon, kHeroLevel), materials,
                                                 SoldierRig::controller(), &model->transform());
  soldier->transform().setLocalScale(glm::vec3(kHeroScale));
  DressSoldier(scenes, *soldier);
  set.model = model;
  set.animatorController = SoldierRig::controller();
  set.projectile = std::move(projectile);
  mb::Transform* muzzleParent = &model->transform();
  if (auto* animator = model->getComponentInChildren<mb::Animator>()) {
    set.animator = animator;
    set.aim = animator->gameObject().addComponent<IkUnit>();
    if (mb::Transform* bone = animator->bone("weapon")) muzzleParent = bone;
  }
  mb::GameObject* muzzle = scenes.create("PivotShoot", muzzleParent);
  muzzle->transform().setLocalPosition(muzzleParent == &model->transform() ? glm::vec3(0.f, 1.f, 0.8f)
                                                                           : muzzleAt);
  set.muzzle = &muzzle->transform();
  mb::GameObject* fire = BuildParticles(scenes, flash);
  fire->setName("GunFire");
  fire->transform().setParent(&muzzle->transform(), false);
  fire->transform().setLocalPosition(glm::vec3(0.f));
  auto* ps = fire->getComponent<mb::ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop(true);
  set.effect = ps;
  return set;
}

bool modeFromName(const std::string& name, HeroSwap::Mode& out) {
  for (HeroSwap::Mode m : {HeroSwap::Mode::Rifle, HeroSwap::Mode::Gun, HeroSwap::Mode::Bazooka})
    if (name == HeroSwap::ModeName(m)) {
      out = m;
      return true;
    }
  return false;
}

}  // namespace

std::array<HeroSwap::ModeStats, 3> HeroModeStats(const HeroRecord& record) {
  std::array<HeroSwap::ModeStats, 3> stats;
  stats.fill({record.damageInit, record.rangeInit});
  for (const HeroModeRecord& m : record.modes) {
    HeroSwap::Mode mode = HeroSwap::Mode::Rifle;
    if (!modeFromName(m.mode, mode)) {
      mb::log::error("Unknown hero mode \"" + m.mode + "\" is left out");
      continue;
    }
    stats[static_cast<size_t>(mode)] = {m.damageInit, m.rangeInit};
  }
  return stats;
}

HeroSwap* CreateHeroSwap(mb::SceneManager& scenes, mb::Transform* parent, mb::GameObject* magazineSlot,
                         mb::GameObject* wheelParent) {
  HeroRecord record;
  loadHero(record);
  return CreateHeroSwap(scenes, parent, record, magazineSlot, wheelParent);
}

HeroSwap* CreateHeroSwap(mb::SceneManager& scenes, mb::Transform* parent, const HeroRecord& record,
                         mb::GameObject* magazineSlot, mb::GameObject* wheelParent) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Hero", parent);
  HeroSwap* hero = root->addComponent<HeroSwap>();
  mb::Transform& t = root->transform();
  const ProjectileTemplate tracer = MakeProjectileTemplate(ArmyProjectiles::Tracer());
  hero->rifle = BuildSet(scenes, t, "RifleModel", SoldierWeapon::Rifle, kRifleFinish, kRifleMuzzle,
                         RifleFlash(), tracer);
  // The gun fires the rifle's round.
  hero->gun =
      BuildSet(scenes, t, "GunModel", SoldierWeapon::Pistol, kGunFinish, kGunMuzzle, GunFlash(), tracer);
  hero->bazooka = BuildSet(scenes, t, "BazookaModel", SoldierWeapon::Bazooka, kBazookaFinish, kBazookaMuzzle,
                           BazookaFlash(), MakeProjectileTemplate(HeroRocket()));
  DressHero(scenes, *hero, record, magazineSlot);
  hero->modeStats = HeroModeStats(record);

  root->setLayer(GameLayers::HeroBody);
  hero->hero = GameLayers::Mask(GameLayers::HeroBody);
  auto* body = root->addComponent<mb::CapsuleCollider>();
  body->setRadius(kBodyRadius);
  body->setHeight(kBodyHeight);
  body->setCenter({0.f, kBodyHeight / 2.f, 0.f});
  body->setTrigger(true);  // found by the touch, pushes nothing
  hero->colider = body;

  hero->weaponWheel = BuildWeaponWheel(scenes, *hero, wheelParent);
  return hero;
}
