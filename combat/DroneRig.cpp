/*
 * Builds the drone's model from primitive shapes and animates it with one looping clip. build
 * joins the rig, the materials and the controller; the rig and controller are made on first use
 * and shared by all drones, while the body material depends on the colour asked for. The rig's
 * bones and the clip's tracks both take their rotor names from kRotors, which ties the spin to the
 * right parts.
 */
#include "combat/DroneRig.h"

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/material.h"

namespace DroneRig {

namespace {

namespace prim = mb::primitives;

// The order matters: the hubs in rig() and the spin directions in hover() go by the same index.
constexpr const char* kRotors[] = {"rotorFL", "rotorFR", "rotorBL", "rotorBR"};

glm::mat4 at(glm::vec3 p, glm::vec3 scale, float yawDeg = 0.f) {
  // Applied to a point, the result scales first, then turns, then moves, so a long thin box keeps
  // its shape when yawed.
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (yawDeg != 0.f) m = glm::rotate(m, glm::radians(yawDeg), {0, 1, 0});
  return glm::scale(m, scale);
}

mb::AnimationClip hover() {
  mb::AnimationClip c("hover", 1.2f, true);
  // First and last keys match so that the loop has no jump.
  c.positions("body", {{0, {0, 0, 0}}, {0.6f, {0, 0.06f, 0}}, {1.2f, {0, 0, 0}}});
  c.rotations("body", {{0, {2, 0, -3}}, {0.6f, {-2, 0, 3}}, {1.2f, {2, 0, -3}}});
  // Four turns a loop; neighbours spin the other way, as real rotors do.
  for (int i = 0; i < 4; ++i) {
    const float dir = (i == 0 || i == 3) ? 1.f : -1.f;
    auto& t = c.track(kRotors[i]);
    t.interpolation = mb::Interpolation::Linear;
    // Thirteen keys 120 degrees apart make 1440 degrees in 1.2 s. Steps must stay under 180, since
    // quaternion blending normally takes the shorter way and one key per full turn would show no
    // motion.
    for (int k = 0; k <= 12; ++k)
      t.rotation.push_back({1.2f * static_cast<float>(k) / 12.f,
                            mb::quatFromEuler({0, dir * 120.f * static_cast<float>(k), 0})});
  }
  return c;
}

}  // namespace

std::shared_ptr<const mb::Rig> rig() {
  static const std::shared_ptr<const mb::Rig> shared = [] {
    const auto box = prim::box();
    const auto ball = prim::sphere(0.5f, 10, 7);
    const auto disc = prim::cylinder(0.5f, 1.f, 10);
    mb::RigBuilder b("drone");
    b.bone("body", "", {0, 0, 0});
    b.part("body", ball, at({0, 0, 0}, {0.34f, 0.2f, 0.34f}), Body);
    b.part("body", box, at({0, 0.02f, 0}, {0.9f, 0.04f, 0.06f}, 45.f), Dark);
    b.part("body", box, at({0, 0.02f, 0}, {0.9f, 0.04f, 0.06f}, -45.f), Dark);
    b.bone("eye", "body", {0, -0.02f, 0.16f});
    b.part("eye", ball, at({0, -0.02f, 0.16f}, glm::vec3(0.09f)), Light);
    const glm::vec3 hubs[] = {{-0.3f, 0.06f, 0.3f}, {0.3f, 0.06f, 0.3f}, {-0.3f, 0.06f, -0.3f}, {0.3f, 0.06f, -0.3f}};
    for (int i = 0; i < 4; ++i) {
      b.bone(kRotors[i], "body", hubs[i]);
      // Part positions repeat the hub's, as they are given in the drone's space and not relative
      // to the bone.
      b.part(kRotors[i], disc, at(hubs[i] + glm::vec3(0, -0.02f, 0), {0.06f, 0.06f, 0.06f}), Dark);
      b.part(kRotors[i], box, at(hubs[i] + glm::vec3(0, 0.015f, 0), {0.3f, 0.01f, 0.05f}), Body);
    }
    return std::make_shared<const mb::Rig>(b.build());
  }();
  return shared;
}

std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 bodyColor) {
  static auto dark = mb::Material::create({0.14f, 0.14f, 0.16f, 1.f}, "drone-dark");
  static auto light = [] {
    auto m = mb::Material::create({1.f, 0.35f, 0.2f, 1.f}, "drone-eye");
    m->unlit = true;  // a lamp: bright whatever the light
    return m;
  }();
  // The order must follow Slot: Body, Dark, Light. The last two are single objects used by all
  // drones, so changing either recolours them all.
  return {mb::Material::shared(bodyColor, "drone-body"), dark, light};
}

mb::GameObject* build(mb::SceneManager& scenes, glm::vec4 bodyColor, mb::Transform* parent) {
  return mb::buildAnimatedRig(scenes, *rig(), materials(bodyColor), controller(), parent);
}

std::shared_ptr<const mb::AnimationClip> clip(std::string_view name) {
  static const auto h = std::make_shared<const mb::AnimationClip>(hover());
  return name == "hover" ? h : nullptr;
}

std::shared_ptr<const mb::AnimatorController> controller() {
  static const std::shared_ptr<const mb::AnimatorController> shared = [] {
    auto c = std::make_shared<mb::AnimatorController>();
    c->name = "drone";
    c->addState("hover", clip("hover"));
    return std::shared_ptr<const mb::AnimatorController>(std::move(c));
  }();
  return shared;
}

}  // namespace DroneRig
