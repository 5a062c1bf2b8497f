#pragma once
// The raider cut into bones for the Animator, looking exactly like EnemyModel's combined mesh
// at rest: hips (at the feet) > legL, legR, chest; chest > head, armL, armR. Same material
// slots as EnemyModel (tint slot Body for the life level).
#include <memory>
#include <string_view>

#include "enemies/EnemyModel.h"
#include "platform/animation.h"
#include "platform/rig.h"

namespace EnemyRig {

// Shared per bulk (to the hundredth).
std::shared_ptr<const mb::Rig> rig(float bulk = 1.f, EnemyLook look = EnemyLook::Raider);
// The transport or the drone as a one-bone rig ("hull"), so every one of them draws together.
std::shared_ptr<const mb::Rig> plainRig(EnemyLook look);
// An enemy object tree with an Animator playing controller(); the root is named "enemy".
mb::GameObject* build(mb::SceneManager& scenes, float bulk = 1.f, mb::Transform* parent = nullptr);

// Parameters: bool "Running" (starts set), trigger "Die", float "Dance" (0 none, 1..3 which).
// States: run (default), idle, die, dance1, dance2, dance3 (from run or idle).
std::shared_ptr<const mb::AnimatorController> controller();

// What a fighting enemy plays: bool "Run" (starts clear: idle), triggers "Die" and "Dance"
// (the dance is the float "DanceIndex", 1..3, set before the trigger; 1 when unset).
std::shared_ptr<const mb::AnimatorController> fightController();

// "idle", "run", "die", "dance1", "dance2", "dance3"; null for another name.
std::shared_ptr<const mb::AnimationClip> clip(std::string_view name);
inline constexpr int kDanceCount = 3;

}  // namespace EnemyRig
