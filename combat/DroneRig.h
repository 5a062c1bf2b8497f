#pragma once
// A quad-rotor drone for the Animator: body > rotorFL, rotorFR, rotorBL, rotorBR, eye.
// Its origin is the point it hovers about (about 0.25 units tall), facing +z.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation.h"
#include "platform/rig.h"

namespace DroneRig {

enum Slot { Body = 0, Dark = 1, Light = 2, SlotCount = 3 };

std::shared_ptr<const mb::Rig> rig();
std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 bodyColor);
// The root is named "drone"; its Animator plays controller().
mb::GameObject* build(mb::SceneManager& scenes, glm::vec4 bodyColor, mb::Transform* parent = nullptr);

// One state, hover: the body bobs and sways, the rotors spin.
std::shared_ptr<const mb::AnimatorController> controller();
// "hover"; null for another name.
std::shared_ptr<const mb::AnimationClip> clip(std::string_view name);

}  // namespace DroneRig
