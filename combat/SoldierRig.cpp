/*
 * Turns the parts list of SoldierModel into an animated rig and sets up the state machine that
 * drives it. rig() declares the bones, hangs each part on the bone it names and caches the outcome
 * per weapon and level; build() joins that rig with materials and a controller into an object
 * tree. Two controllers exist, one for grenades and one for the other weapons, each built on first
 * use and then shared.
 */
#include "combat/SoldierRig.h"

#include <algorithm>
#include <map>

#include "combat/VictoryDances.h"

namespace SoldierRig {

std::shared_ptr<const mb::Rig> rig(SoldierWeapon weapon, int level) {
  static std::map<std::pair<int, int>, std::shared_ptr<const mb::Rig>> cache;
  level = std::clamp(level, 1, 10);
  auto& cached = cache[{static_cast<int>(weapon), level}];
  if (cached) return cached;
  const float bulk = 1.f + 0.06f * static_cast<float>(level - 1);
  mb::RigBuilder b("soldier");
  // Pivots are in the soldier's model space, not relative to the parent: the head's pivot is at y
  // = 0.84 although its parent, the chest, is at 0.45. Each bone name that parts() uses must be
  // declared in this chain.
  b.bone("hips", "", {0, 0, 0})
      .bone("legL", "hips", {-0.1f, 0.4f, 0})
      .bone("legR", "hips", {0.1f, 0.4f, 0})
      .bone("chest", "hips", {0, 0.45f, 0})
      .bone("head", "chest", {0, 0.84f, 0})
      // The rank crest, pivoting on the top of the helmet; no clip moves it.
      .bone("crest", "head", {0, 1.09f, -0.01f})
      .bone("armL", "chest", {-0.26f * bulk, 0.8f, 0})
      .bone("armR", "chest", {0.26f * bulk, 0.8f, 0})
      // A grenade rides in the throwing hand; guns are held with both, so they follow the chest.
      .bone("weapon", weapon == SoldierWeapon::Grenade ? "armR" : "chest", {0.2f, 0.62f, 0.16f});
  for (const SoldierModel::Part& p : SoldierModel::parts(weapon, level))
    b.part(p.bone, p.part.mesh, p.part.transform, p.part.slot);
  cached = std::make_shared<const mb::Rig>(b.build());
  return cached;
}

mb::GameObject* build(mb::SceneManager& scenes, SoldierWeapon weapon, int level, glm::vec4 uniformColor,
                      mb::Transform* parent) {
  return mb::buildAnimatedRig(scenes, *rig(weapon, level), SoldierModel::materials(uniformColor, level),
                              controller(weapon), parent);
}

std::shared_ptr<const mb::AnimatorController> controller(SoldierWeapon weapon) {
  // This test must agree with the parent chosen for the weapon bone in rig(): only the grenade
  // hangs from armR there.
  return weapon == SoldierWeapon::Grenade ? throwerController() : controller();
}

namespace {

std::shared_ptr<const mb::AnimatorController> makeController(bool weaponOnArm) {
  using Mode = mb::AnimatorCondition::Mode;
  auto c = std::make_shared<mb::AnimatorController>();
  c->name = weaponOnArm ? "soldier-thrower" : "soldier";
  c->defaultState = "idle";
  for (const char* n : {"idle", "run", "aim", "throw", "die"}) c->addState(n, clip(n));
  c->addBool("Moving");
  c->addBool("Aim");
  c->addTrigger("Reload");
  c->addTrigger("Throw");
  c->addTrigger("Die");
  // Any-state transitions first: dying wins over everything.
  c->addAnyStateTransition("die", 0.1f).conditions = {{"Die", Mode::If}};
  c->addAnyStateTransition("throw", 0.08f).conditions = {{"Throw", Mode::If}};
  // Added after die and throw, so those two keep priority over a dance.
  victory_dances::AddTo(*c, weaponOnArm);
  c->addTransition("idle", "run").conditions = {{"Moving", Mode::If}};
  c->addTransition("run", "idle").conditions = {{"Moving", Mode::IfNot}};
  c->addTransition("idle", "aim").conditions = {{"Aim", Mode::If}};
  c->addTransition("aim", "idle").conditions = {{"Aim", Mode::IfNot}};
  auto& toAim = c->addTransition("throw", "aim", 0.15f);
  toAim.hasExitTime = true;
  toAim.conditions = {{"Aim", Mode::If}};
  // Comes after the throw-to-aim transition and has no condition beyond its exit time, so it is
  // the fallback when Aim is off.
  c->addTransition("throw", "idle", 0.15f).hasExitTime = true;
  return std::shared_ptr<const mb::AnimatorController>(std::move(c));
}

}  // namespace

std::shared_ptr<const mb::AnimatorController> controller() {
  static const std::shared_ptr<const mb::AnimatorController> shared = makeController(false);
  return shared;
}

std::shared_ptr<const mb::AnimatorController> throwerController() {
  static const std::shared_ptr<const mb::AnimatorController> shared = makeController(true);
  return shared;
}

}  // namespace SoldierRig
