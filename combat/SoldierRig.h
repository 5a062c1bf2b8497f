#pragma once
// The soldier cut into bones for the Animator, looking exactly like SoldierModel's combined
// mesh at rest: hips (at the feet, so the whole body turns about them) > legL, legR, chest;
// chest > head, armL, armR, weapon; head > crest (the rank crest, on the top of the helmet,
// which no clip moves: a hat folds it flat while it is worn). Same material slots as SoldierModel.
#include <memory>

#include <glm/glm.hpp>

#include "combat/SoldierModel.h"
#include "platform/animation.h"
#include "platform/rig.h"

namespace SoldierRig {

// Shared per weapon and level (levels clamp to 1..10).
std::shared_ptr<const mb::Rig> rig(SoldierWeapon weapon, int level);
// A soldier object tree with an Animator playing controller(); the root is named "soldier".
mb::GameObject* build(mb::SceneManager& scenes, SoldierWeapon weapon, int level, glm::vec4 uniformColor,
                      mb::Transform* parent = nullptr);

// Parameters: bools "Moving" and "Aim", triggers "Throw", "Reload" (no state of its own) and "Die",
// and the victory dances' triggers (see VictoryDances).
// States: idle (default), run, aim, throw (event "Release" when the grenade leaves the hand), die,
// and one looping state per dance, named after its trigger, entered from any state.
std::shared_ptr<const mb::AnimatorController> controller();
// The same for a soldier whose weapon rides in the right hand (a grenade): its dances leave
// the weapon to the arm.
std::shared_ptr<const mb::AnimatorController> throwerController();
// The controller for a soldier holding `weapon`.
std::shared_ptr<const mb::AnimatorController> controller(SoldierWeapon weapon);

// The clips, by name ("idle", "run", "aim", "throw", "die"); null for another name.
std::shared_ptr<const mb::AnimationClip> clip(std::string_view name);

// Time of the "Release" event in the throw clip, seconds.
inline constexpr float kThrowRelease = 0.32f;

}  // namespace SoldierRig
