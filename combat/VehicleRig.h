#pragma once
// A small armoured car for the Animator: body > wheelFL, wheelFR, wheelBL, wheelBR, turret;
// turret > gun. About 1.6 units long on y = 0, facing +z.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation.h"
#include "platform/rig.h"

namespace VehicleRig {

enum Slot { Body = 0, Dark = 1, Metal = 2, SlotCount = 3 };

std::shared_ptr<const mb::Rig> rig();
std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 bodyColor);
// The root is named "vehicle"; its Animator plays controller().
mb::GameObject* build(mb::SceneManager& scenes, glm::vec4 bodyColor, mb::Transform* parent = nullptr);

// Parameters: bool "Moving", bool "Aim" (taken, no pose of its own), trigger "Die".
// States: parked (default), roll (wheels turning, body rocking).
// The roll clip turns the wheels at about 2 units a second; Animator::setSpeed matches other speeds.
std::shared_ptr<const mb::AnimatorController> controller();
// "parked", "roll"; null for another name.
std::shared_ptr<const mb::AnimationClip> clip(std::string_view name);

inline constexpr float kWheelRadius = 0.2f;
// The gun's twin barrels: each at this sideways offset from the gun's pivot, their mouths
// kBarrelMouth ahead of it (rig units).
inline constexpr float kBarrelOffset = 0.085f;
inline constexpr glm::vec3 kBarrelMouth{0.f, 0.f, 0.6f};

}  // namespace VehicleRig
