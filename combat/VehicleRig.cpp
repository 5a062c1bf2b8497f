/*
 * Builds a small car out of boxes and cylinders and gives it an animator with parked, rolling and
 * victory states. The rig, clips and controller are made on first use and then shared, so build
 * only adds a scene object and picks the body colour. Bone names tie the parts together: the clips
 * here and the victory dances find the bones by name.
 */
#include "combat/VehicleRig.h"

#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "combat/VictoryDances.h"
#include "platform/material.h"

namespace VehicleRig {

namespace {

namespace prim = mb::primitives;

// Applied to a shape in the order scale, turn about z, turn about x, move; the scale therefore
// works along the shape's own axes, before any turn.
glm::mat4 at(glm::vec3 p, glm::vec3 scale, glm::vec3 eulerDeg = glm::vec3(0.f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (eulerDeg.x != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.x), {1, 0, 0});
  if (eulerDeg.z != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.z), {0, 0, 1});
  return glm::scale(m, scale);
}

mb::AnimationClip parked() {
  mb::AnimationClip c("parked", 2.f, true);
  c.positions("body", {{0, {0, 0, 0}}, {1, {0, -0.006f, 0}}, {2, {0, 0, 0}}});  // the engine idling
  return c;
}

mb::AnimationClip roll() {
  // One wheel turn per loop: 2 pi r = 1.26 units in 0.6 s, about 2 units a second.
  mb::AnimationClip c("roll", 0.6f, true);
  // Keys are 120 degrees apart because a blend between two rotations takes the short way round: a
  // lone pair at 0 and 360 would not turn at all. Linear blending keeps the speed even across the
  // keys.
  for (const char* w : {"wheelFL", "wheelFR", "wheelBL", "wheelBR"})
    c.rotations(w, {{0, {0, 0, 0}}, {0.2f, {120, 0, 0}}, {0.4f, {240, 0, 0}}, {0.6f, {360, 0, 0}}},
                mb::Interpolation::Linear);
  // Two bobs to one rock in each loop; the first and last keys match, so the loop closes without a
  // jump.
  c.positions("body", {{0, {0, 0, 0}}, {0.15f, {0, 0.015f, 0}}, {0.3f, {0, 0, 0}}, {0.45f, {0, 0.015f, 0}},
                       {0.6f, {0, 0, 0}}});
  c.rotations("body", {{0, {-1, 0, 0}}, {0.3f, {1, 0, 0}}, {0.6f, {-1, 0, 0}}});
  return c;
}

}  // namespace

std::shared_ptr<const mb::Rig> rig() {
  static const std::shared_ptr<const mb::Rig> shared = [] {
    const auto box = prim::box();
    const auto wheel = prim::cylinder(0.5f, 1.f, 12);
    mb::RigBuilder b("vehicle");
    b.bone("body", "", {0, 0, 0});
    // Hubs sit one wheel radius up, so the tyres touch y = 0.
    const std::pair<const char*, glm::vec3> wheels[] = {{"wheelFL", {-0.45f, kWheelRadius, 0.5f}},
                                                        {"wheelFR", {0.45f, kWheelRadius, 0.5f}},
                                                        {"wheelBL", {-0.45f, kWheelRadius, -0.5f}},
                                                        {"wheelBR", {0.45f, kWheelRadius, -0.5f}}};
    for (const auto& [name, hub] : wheels) {
      b.bone(name, "body", hub);
      // Axle along x; the hub cap shows which way the wheel turns.
      b.part(name, wheel, at(hub, {2 * kWheelRadius, 0.16f, 2 * kWheelRadius}, {0, 0, 90}), Dark);
      // The cap's centre is 0.085 out from the hub while the tyre's face is at 0.08, so the cap
      // shows; the sign puts it on the outer side.
      b.part(name, box, at(hub + glm::vec3(hub.x > 0 ? 0.085f : -0.085f, 0.06f, 0), {0.02f, 0.1f, 0.06f}), Metal);
    }
    b.bone("turret", "body", {0, 0.62f, -0.05f});
    // Pivots are given in the rig's space, not relative to the parent bone. kBarrelMouth is
    // measured from this one: barrels centred at z = 0.48 and 0.6 long end at 0.78, which is 0.6
    // ahead of 0.18. Moving the pivot or the barrels means changing that constant too.
    b.bone("gun", "turret", {0, 0.72f, 0.18f});
    b.part("body", box, at({0, 0.4f, 0}, {0.8f, 0.34f, 1.5f}), Body);
    b.part("body", box, at({0, 0.58f, 0.42f}, {0.7f, 0.08f, 0.5f}, {-12, 0, 0}), Body);
    b.part("body", box, at({0, 0.3f, 0.77f}, {0.7f, 0.1f, 0.06f}), Dark);
    b.part("turret", box, at({0, 0.72f, -0.05f}, {0.46f, 0.2f, 0.5f}), Body);
    b.part("turret", box, at({0, 0.84f, -0.12f}, {0.2f, 0.06f, 0.2f}), Dark);
    // Twin barrels side by side, each firing its own shell.
    for (float x : {-kBarrelOffset, kBarrelOffset})
      b.part("gun", wheel, at({x, 0.72f, 0.48f}, {0.07f, 0.6f, 0.07f}, {90, 0, 0}), Metal);
    b.part("gun", box, at({0, 0.72f, 0.24f}, {0.26f, 0.1f, 0.12f}), Metal);
    return std::make_shared<const mb::Rig>(b.build());
  }();
  return shared;
}

std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 bodyColor) {
  static auto dark = mb::Material::create({0.12f, 0.12f, 0.13f, 1.f}, "tyre");
  static auto metal = mb::Material::create({0.45f, 0.46f, 0.48f, 1.f}, "vehicle-metal");
  // The order must follow Slot: Body, Dark, Metal. The dark and metal materials are the same
  // objects for every vehicle, so altering one alters them all.
  return {mb::Material::shared(bodyColor, "vehicle-body"), dark, metal};
}

mb::GameObject* build(mb::SceneManager& scenes, glm::vec4 bodyColor, mb::Transform* parent) {
  return mb::buildAnimatedRig(scenes, *rig(), materials(bodyColor), controller(), parent);
}

std::shared_ptr<const mb::AnimationClip> clip(std::string_view name) {
  static const auto p = std::make_shared<const mb::AnimationClip>(parked());
  static const auto r = std::make_shared<const mb::AnimationClip>(roll());
  if (name == "parked") return p;
  if (name == "roll") return r;
  return nullptr;
}

std::shared_ptr<const mb::AnimatorController> controller() {
  static const std::shared_ptr<const mb::AnimatorController> shared = [] {
    using Mode = mb::AnimatorCondition::Mode;
    auto c = std::make_shared<mb::AnimatorController>();
    c->name = "vehicle";
    // Added first because victory_dances::Stop falls back to the first state when the controller
    // names no default.
    c->addState("parked", clip("parked"));
    c->addState("roll", clip("roll"));
    c->addBool("Moving");
    // Every shooter raises "Aim" when the fight begins; a vehicle has no aiming pose, so the
    // flag drives no transition here.
    c->addBool("Aim");
    // A wrecked vehicle has no clip of its own: its body is thrown instead.
    c->addTrigger("Die");
    // These states animate "body", "turret" and "gun", so the rig must keep those bone names. They
    // get no transition back to parked or roll, so "Moving" does not end a dance;
    // victory_dances::Stop fades out of it.
    victory_dances::AddVehicleTo(*c);
    c->addTransition("parked", "roll", 0.2f).conditions = {{"Moving", Mode::If}};
    c->addTransition("roll", "parked", 0.3f).conditions = {{"Moving", Mode::IfNot}};
    return std::shared_ptr<const mb::AnimatorController>(std::move(c));
  }();
  return shared;
}

}  // namespace VehicleRig
