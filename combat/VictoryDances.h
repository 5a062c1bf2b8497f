#pragma once
// The victory animations every soldier and the hero can play when a fight is won: each is an
// animator trigger of the soldier's and the hero's controllers.
#include <memory>
#include <string_view>
#include <vector>

namespace mb {
class AnimationClip;
class Animator;
class AnimatorController;
}  // namespace mb

namespace victory_dances {

// The triggers, in the order the shop shows them; the first is the plain cheer.
std::vector<std::string_view> Triggers();

// The dance a trigger starts, for the soldier's rig (SoldierRig's bones). `weaponOnArm`: the
// rig's weapon bone hangs from the right arm (a grenade in the hand) and follows it by itself;
// otherwise it rides on the chest and the clip carries it round with the raised arm.
// Null for a name that is not a trigger.
std::shared_ptr<const mb::AnimationClip> Clip(std::string_view trigger, bool weaponOnArm = false);

// Adds to a soldier's controller, for each trigger, the trigger, a looping state of the same
// name playing its dance, and a transition into it from any state.
void AddTo(mb::AnimatorController& controller, bool weaponOnArm = false);

// The same for the tank's controller (VehicleRig's bones): it salutes with its gun, rocks,
// hops or spins its turret.
void AddVehicleTo(mb::AnimatorController& controller);

// Whether the animator is in (or fading into) one of the dances.
bool IsDancing(const mb::Animator& animator);

// Ends the party when the fight starts: forgets a dance trigger not yet taken and fades a
// dancing animator back to its default state (a dance chosen in the shop may have started
// one in the menu).
void Stop(mb::Animator& animator);

}  // namespace victory_dances
