/*
 * Cuts each enemy figure into bones and wires the two state machines that play its clips. The list
 * of parts behind the still mesh also feeds the rig builder, bone by bone, so a change of shape
 * there reaches both. Rigs and controllers are built on first request, then kept in statics and
 * handed out as shared constants.
 */
#include "enemies/EnemyRig.h"

#include <cmath>
#include <map>
#include <string>

namespace EnemyRig {

std::shared_ptr<const mb::Rig> rig(float bulk, EnemyLook look) {
  static std::map<int, std::shared_ptr<const mb::Rig>> cache;
  // The key packs bulk in hundredths and the look into one integer: bulk 1.25 with look 3 gives
  // 125 * 16 + 3 = 2003. Looks must stay below 16, or one bulk's keys would run into the next.
  auto& cached = cache[static_cast<int>(std::lround(bulk * 100.f)) * 16 + static_cast<int>(look)];
  if (cached) return cached;
  mb::RigBuilder b("enemy");
  // Joints are in model space, not relative to the parent: the head sits at 0.88 although its
  // chest is at 0.5. Each is a pivot, so a leg box reaching from 0 to 0.44 swings from its top.
  b.bone("hips", "", {0, 0, 0})
      .bone("legL", "hips", {-0.13f * bulk, 0.44f, 0})
      .bone("legR", "hips", {0.13f * bulk, 0.44f, 0})
      .bone("chest", "hips", {0, 0.5f, 0})
      .bone("head", "chest", {0, 0.88f, 0.1f})
      .bone("armL", "chest", {-0.34f * bulk, 0.84f, 0.02f})
      .bone("armR", "chest", {0.34f * bulk, 0.84f, 0.02f});
  for (const EnemyModel::Part& p : EnemyModel::parts(bulk, look)) b.part(p.bone, p.part.mesh, p.part.transform, p.part.slot);
  cached = std::make_shared<const mb::Rig>(b.build());
  return cached;
}

std::shared_ptr<const mb::Rig> plainRig(EnemyLook look) {
  static std::map<int, std::shared_ptr<const mb::Rig>> cache;
  auto& cached = cache[static_cast<int>(look)];
  if (cached) return cached;
  mb::RigBuilder b(look == EnemyLook::Drone ? "enemy-drone" : "enemy-truck");
  b.bone("hull", "", {0, 0, 0});
  for (const mb::MeshPart& p : EnemyModel::plainParts(look)) b.part("hull", p.mesh, p.transform, p.slot);
  cached = std::make_shared<const mb::Rig>(b.build());
  return cached;
}

mb::GameObject* build(mb::SceneManager& scenes, float bulk, mb::Transform* parent) {
  return mb::buildAnimatedRig(scenes, *rig(bulk), EnemyModel::materials(), controller(), parent);
}

std::shared_ptr<const mb::AnimatorController> controller() {
  static const std::shared_ptr<const mb::AnimatorController> shared = [] {
    using Mode = mb::AnimatorCondition::Mode;
    auto c = std::make_shared<mb::AnimatorController>();
    c->name = "enemy";
    c->defaultState = "run";
    for (const char* n : {"run", "idle", "die", "dance1", "dance2", "dance3"}) c->addState(n, clip(n));
    c->addBool("Running", true);
    c->addTrigger("Die");
    c->addFloat("Dance");
    c->addAnyStateTransition("die", 0.1f).conditions = {{"Die", Mode::If}};
    // "die" has no transition out, so a dead enemy stays in it whatever the other parameters do.
    c->addTransition("run", "idle").conditions = {{"Running", Mode::IfNot}};
    c->addTransition("idle", "run").conditions = {{"Running", Mode::If}};
    for (int d = 1; d <= kDanceCount; ++d) {
      const std::string dance = "dance" + std::to_string(d);
      const float n = static_cast<float>(d);
      // The window of half a unit each side picks one dance: 2 passes only 1.5 < 2 < 2.5.
      // Switching dances means going below 0.5 first, since a dance leads only to "idle" or "die".
      for (const char* from : {"run", "idle"})
        c->addTransition(from, dance, 0.25f).conditions = {{"Dance", Mode::Greater, n - 0.5f},
                                                           {"Dance", Mode::Less, n + 0.5f}};
      c->addTransition(dance, "idle", 0.25f).conditions = {{"Dance", Mode::Less, 0.5f}};
    }
    return std::shared_ptr<const mb::AnimatorController>(std::move(c));
  }();
  return shared;
}

std::shared_ptr<const mb::AnimatorController> fightController() {
  static const std::shared_ptr<const mb::AnimatorController> shared = [] {
    using Mode = mb::AnimatorCondition::Mode;
    auto c = std::make_shared<mb::AnimatorController>();
    c->name = "enemy-fight";
    c->defaultState = "idle";
    for (const char* n : {"idle", "run", "die", "dance1", "dance2", "dance3"}) c->addState(n, clip(n));
    c->addBool("Run");
    c->addTrigger("Die");
    c->addTrigger("Dance");
    // Starting at 1 makes a bare "Dance" trigger pass 0.5 < 1 < 1.5 and play dance1.
    c->addFloat("DanceIndex", 1.f);
    c->addAnyStateTransition("die", 0.1f).conditions = {{"Die", Mode::If}};
    c->addTransition("idle", "run").conditions = {{"Run", Mode::If}};
    c->addTransition("run", "idle").conditions = {{"Run", Mode::IfNot}};
    for (int d = 1; d <= kDanceCount; ++d) {
      const float n = static_cast<float>(d);
      for (const char* from : {"run", "idle"})
        c->addTransition(from, "dance" + std::to_string(d), 0.25f).conditions = {
            {"Dance", Mode::If}, {"DanceIndex", Mode::Greater, n - 0.5f}, {"DanceIndex", Mode::Less, n + 0.5f}};
    }
    return std::shared_ptr<const mb::AnimatorController>(std::move(c));
  }();
  return shared;
}

}  // namespace EnemyRig
