// The victory dances as tables of keys on the soldier's bones (see SoldierRig): seconds, then
// euler degrees or units. Bones rest with no rotation; for a hanging limb +x pitches it
// backward and -x forward (an arm at rest reaches forward to the weapon, 30 degrees below
// level, so -120 raises it straight up); for the chest and head +x bends forward.
#include "combat/VictoryDances.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "platform/animation.h"
#include "platform/scene.h"

namespace victory_dances {

namespace {

using mb::AnimationClip;
using mb::Key;

constexpr const char* kCheer = "Victory_Cheer";
constexpr const char* kDance = "Victory_Dance";
constexpr const char* kJump = "Victory_Jump";
constexpr const char* kSpin = "Victory_Spin";

// Seconds to fade from whatever the soldier was doing into a dance.
constexpr float kFadeIn = 0.1f;
// Seconds to fade out of a dance when the fight starts.
constexpr float kFadeOut = 0.15f;

// The rig's rest, in the chest's space: the right shoulder's pivot (its x changes with the
// soldier's build, which a turn about x never feels) and the weapon's grip.
constexpr glm::vec3 kShoulderR{0.26f, 0.35f, 0.f};
constexpr glm::vec3 kGrip{0.2f, 0.17f, 0.16f};

struct ArmKey {
  float time;
  float pitch;  // degrees about x
};

// The right arm raising and lowering by pitch alone, and (unless the weapon hangs from the arm
// already) the weapon turning with it about the shoulder, so it stays in the hand. Between the
// authored keys the arm eases in and out; the in-between keys keep the weapon on the arm's arc.
void rightArm(AnimationClip& c, std::initializer_list<ArmKey> keys, bool weaponOnArm) {
  constexpr int kSteps = 8;
  std::vector<ArmKey> dense;
  const std::vector<ArmKey> authored(keys);
  for (size_t i = 0; i < authored.size(); ++i) {
    dense.push_back(authored[i]);
    if (i + 1 == authored.size()) break;
    const ArmKey a = authored[i], b = authored[i + 1];
    for (int s = 1; s < kSteps; ++s) {
      const float u = static_cast<float>(s) / kSteps;
      const float eased = u * u * (3.f - 2.f * u);
      dense.push_back({a.time + (b.time - a.time) * u, a.pitch + (b.pitch - a.pitch) * eased});
    }
  }
  mb::BoneTrack& arm = c.track("armR");
  arm.interpolation = mb::Interpolation::Linear;
  arm.rotation.clear();
  for (const ArmKey& k : dense) arm.rotation.push_back({k.time, mb::quatFromEuler({k.pitch, 0.f, 0.f})});
  if (weaponOnArm) return;
  mb::BoneTrack& weapon = c.track("weapon");
  weapon.interpolation = mb::Interpolation::Linear;
  weapon.rotation.clear();
  weapon.position.clear();
  for (const ArmKey& k : dense) {
    const glm::quat turn = mb::quatFromEuler({k.pitch, 0.f, 0.f});
    weapon.rotation.push_back({k.time, turn});
    weapon.position.push_back({k.time, kShoulderR + turn * (kGrip - kShoulderR)});
  }
}

// Every dance starts and ends its loop near the standing pose (arms at the weapon, hips
// home), so the short fade into it from idle or aim never pulls the weapon out of the hand.

// The weapon hoisted and pumped at the sky, the free fist punching up and out, bouncing on the
// toes, head thrown back; then down, and again.
AnimationClip cheer(bool weaponOnArm) {
  AnimationClip c(kCheer, 1.6f, true);
  rightArm(c,
           {{0.f, -10.f},
            {0.25f, -145.f},
            {0.5f, -110.f},
            {0.75f, -145.f},
            {1.f, -110.f},
            {1.25f, -145.f},
            {1.6f, -10.f}},
           weaponOnArm);
  c.rotations("armL", {{0.f, {-10, 0, 0}},
                       {0.25f, {-140, -45, 0}},
                       {0.5f, {-100, -65, 0}},
                       {0.75f, {-140, -45, 0}},
                       {1.f, {-100, -65, 0}},
                       {1.25f, {-140, -45, 0}},
                       {1.6f, {-10, 0, 0}}});
  c.positions("hips", {{0.f, {0, 0, 0}},
                       {0.25f, {0, 0.08f, 0}},
                       {0.5f, {0, 0, 0}},
                       {0.75f, {0, 0.08f, 0}},
                       {1.f, {0, 0, 0}},
                       {1.25f, {0, 0.08f, 0}},
                       {1.6f, {0, 0, 0}}});
  // Leaning back and a little to the left, so the raised weapon stands clear of the head.
  c.rotations("chest", {{0.f, {0, 0, 0}},
                        {0.25f, {-12, 0, 8}},
                        {0.5f, {-6, 0, 5}},
                        {0.75f, {-12, 0, 8}},
                        {1.f, {-6, 0, 5}},
                        {1.25f, {-12, 0, 8}},
                        {1.6f, {0, 0, 0}}});
  c.rotations("head", {{0.f, {0, 0, 0}},
                       {0.25f, {-22, 0, 0}},
                       {0.5f, {-10, 12, 0}},
                       {0.75f, {-22, 0, 0}},
                       {1.f, {-10, -12, 0}},
                       {1.25f, {-22, 0, 0}},
                       {1.6f, {0, 0, 0}}});
  c.rotations("legL", {{0.f, {0, 0, 0}}, {0.25f, {0, 0, -8}}, {1.25f, {0, 0, -8}}, {1.6f, {0, 0, 0}}});
  c.rotations("legR", {{0.f, {0, 0, 0}}, {0.25f, {0, 0, 8}}, {1.25f, {0, 0, 8}}, {1.6f, {0, 0, 0}}});
  return c;
}

// Hips swaying side to side and swinging round on the beat, knees lifting in turn, the free
// hand waving overhead and the weapon pumped in front.
AnimationClip dance(bool weaponOnArm) {
  AnimationClip c(kDance, 1.2f, true);
  // Home, out to the left, home, out to the right, home: a beat every 0.3 s.
  c.positions("hips", {{0.f, {0, 0, 0}},
                       {0.3f, {-0.07f, -0.035f, 0}},
                       {0.6f, {0, 0, 0}},
                       {0.9f, {0.07f, -0.035f, 0}},
                       {1.2f, {0, 0, 0}}});
  c.rotations(
      "hips",
      {{0.f, {0, 0, 0}}, {0.3f, {0, 24, 10}}, {0.6f, {0, 0, 0}}, {0.9f, {0, -24, -10}}, {1.2f, {0, 0, 0}}});
  // The chest leans against the hips, so the sway shows in the waist.
  c.rotations(
      "chest",
      {{0.f, {0, 0, 0}}, {0.3f, {0, -10, -18}}, {0.6f, {0, 0, 0}}, {0.9f, {0, 10, 18}}, {1.2f, {0, 0, 0}}});
  c.rotations(
      "head",
      {{0.f, {0, 0, 0}}, {0.3f, {6, 0, 12}}, {0.6f, {0, 0, 0}}, {0.9f, {6, 0, -12}}, {1.2f, {0, 0, 0}}});
  c.rotations("legL", {{0.f, {0, 0, 0}}, {0.3f, {-42, 0, -6}}, {0.6f, {0, 0, 0}}, {1.2f, {0, 0, 0}}});
  c.rotations("legR", {{0.f, {0, 0, 0}}, {0.6f, {0, 0, 0}}, {0.9f, {-42, 0, 6}}, {1.2f, {0, 0, 0}}});
  c.rotations("armL", {{0.f, {-10, 0, 0}},
                       {0.3f, {-80, -90, 0}},
                       {0.6f, {-140, -40, 0}},
                       {0.9f, {-80, -90, 0}},
                       {1.2f, {-10, 0, 0}}});
  rightArm(c, {{0.f, -10.f}, {0.3f, -75.f}, {0.6f, -15.f}, {0.9f, -75.f}, {1.2f, -10.f}}, weaponOnArm);
  return c;
}

// Crouch, leap high with the legs split and both arms thrown up, land soft, again.
AnimationClip jump(bool weaponOnArm) {
  AnimationClip c(kJump, 1.f, true);
  c.positions("hips", {{0.f, {0, 0, 0}},
                       {0.15f, {0, -0.06f, 0}},
                       {0.45f, {0, 0.45f, 0}},
                       {0.75f, {0, 0, 0}},
                       {0.85f, {0, -0.05f, 0}},
                       {1.f, {0, 0, 0}}});
  c.rotations(
      "legL",
      {{0.f, {0, 0, 0}}, {0.15f, {-15, 0, 0}}, {0.45f, {-55, 0, -10}}, {0.75f, {0, 0, 0}}, {1.f, {0, 0, 0}}});
  c.rotations(
      "legR",
      {{0.f, {0, 0, 0}}, {0.15f, {-15, 0, 0}}, {0.45f, {40, 0, 10}}, {0.75f, {0, 0, 0}}, {1.f, {0, 0, 0}}});
  c.rotations("chest", {{0.f, {0, 0, 0}},
                        {0.15f, {22, 0, 0}},
                        {0.45f, {-14, 0, 0}},
                        {0.75f, {8, 0, 0}},
                        {0.85f, {14, 0, 0}},
                        {1.f, {0, 0, 0}}});
  c.rotations(
      "head",
      {{0.f, {0, 0, 0}}, {0.15f, {10, 0, 0}}, {0.45f, {-25, 0, 0}}, {0.75f, {0, 0, 0}}, {1.f, {0, 0, 0}}});
  c.rotations("armL", {{0.f, {-10, 0, 0}},
                       {0.15f, {25, 0, 0}},
                       {0.45f, {-80, -75, 0}},
                       {0.75f, {-30, 0, 0}},
                       {1.f, {-10, 0, 0}}});
  rightArm(c, {{0.f, -10.f}, {0.15f, 20.f}, {0.45f, -140.f}, {0.75f, -40.f}, {1.f, -10.f}}, weaponOnArm);
  return c;
}

// Two pirouettes on one foot, a quarter turn every 0.3 s, the free arm flung out and the weapon
// held high; down again between the pairs.
AnimationClip spin(bool weaponOnArm) {
  AnimationClip c(kSpin, 2.4f, true);
  // A steady turn: keys a quarter apart, straight between them (the hop shares the track, so
  // it is straight too).
  c.positions("hips", {{0.f, {0, 0, 0}},
                       {0.3f, {0, 0.06f, 0}},
                       {0.6f, {0, 0, 0}},
                       {0.9f, {0, 0.06f, 0}},
                       {1.2f, {0, 0, 0}},
                       {1.5f, {0, 0.06f, 0}},
                       {1.8f, {0, 0, 0}},
                       {2.1f, {0, 0.06f, 0}},
                       {2.4f, {0, 0, 0}}});
  c.rotations("hips",
              {{0.f, {0, 0, 0}},
               {0.3f, {0, 90, 0}},
               {0.6f, {0, 180, 0}},
               {0.9f, {0, 270, 0}},
               {1.2f, {0, 360, 0}},
               {1.5f, {0, 450, 0}},
               {1.8f, {0, 540, 0}},
               {2.1f, {0, 630, 0}},
               {2.4f, {0, 720, 0}}},
              mb::Interpolation::Linear);
  c.rotations("legL", {{0.f, {0, 0, 0}}, {0.3f, {-32, 0, -12}}, {2.1f, {-32, 0, -12}}, {2.4f, {0, 0, 0}}});
  c.rotations("legR", {{0.f, {0, 0, 0}}, {0.3f, {0, 0, 4}}, {2.1f, {0, 0, 4}}, {2.4f, {0, 0, 0}}});
  c.rotations("chest", {{0.f, {0, 0, 0}}, {0.3f, {-8, 0, 10}}, {2.1f, {-8, 0, 10}}, {2.4f, {0, 0, 0}}});
  c.rotations("head", {{0.f, {0, 0, 0}}, {0.3f, {-15, 0, 8}}, {2.1f, {-15, 0, 8}}, {2.4f, {0, 0, 0}}});
  c.rotations("armL", {{0.f, {-10, 0, 0}},
                       {0.3f, {-30, -90, 0}},
                       {1.2f, {-50, -90, 0}},
                       {2.1f, {-30, -90, 0}},
                       {2.4f, {-10, 0, 0}}});
  rightArm(c, {{0.f, -10.f}, {0.3f, -120.f}, {1.2f, -135.f}, {2.1f, -120.f}, {2.4f, -10.f}}, weaponOnArm);
  return c;
}

// The tank's parties: its gun saluting, its body rocking, a hop on its tracks, its turret
// spinning round. Each starts and ends at its parked pose.
AnimationClip tankParty(std::string_view trigger) {
  const std::string name(trigger);
  if (trigger == kCheer) {
    AnimationClip c(name, 1.2f, true);
    c.rotations(
        "gun",
        {{0.f, {0, 0, 0}}, {0.3f, {-35, 0, 0}}, {0.6f, {-10, 0, 0}}, {0.9f, {-35, 0, 0}}, {1.2f, {0, 0, 0}}});
    c.positions("body", {{0.f, {0, 0, 0}},
                         {0.3f, {0, 0.04f, 0}},
                         {0.6f, {0, 0, 0}},
                         {0.9f, {0, 0.04f, 0}},
                         {1.2f, {0, 0, 0}}});
    return c;
  }
  if (trigger == kDance) {
    AnimationClip c(name, 1.2f, true);
    c.rotations(
        "body",
        {{0.f, {0, 0, 0}}, {0.3f, {0, 0, 6}}, {0.6f, {0, 0, 0}}, {0.9f, {0, 0, -6}}, {1.2f, {0, 0, 0}}});
    c.rotations(
        "turret",
        {{0.f, {0, 0, 0}}, {0.3f, {0, -35, 0}}, {0.6f, {0, 0, 0}}, {0.9f, {0, 35, 0}}, {1.2f, {0, 0, 0}}});
    return c;
  }
  if (trigger == kJump) {
    AnimationClip c(name, 1.f, true);
    c.positions("body", {{0.f, {0, 0, 0}},
                         {0.15f, {0, -0.03f, 0}},
                         {0.45f, {0, 0.3f, 0}},
                         {0.75f, {0, 0, 0}},
                         {1.f, {0, 0, 0}}});
    c.rotations("gun", {{0.f, {0, 0, 0}}, {0.45f, {-25, 0, 0}}, {0.75f, {0, 0, 0}}});
    return c;
  }
  AnimationClip c(name, 1.2f, true);
  c.rotations(
      "turret",
      {{0.f, {0, 0, 0}}, {0.3f, {0, 90, 0}}, {0.6f, {0, 180, 0}}, {0.9f, {0, 270, 0}}, {1.2f, {0, 360, 0}}},
      mb::Interpolation::Linear);
  c.rotations("gun", {{0.f, {0, 0, 0}}, {0.6f, {-20, 0, 0}}, {1.2f, {0, 0, 0}}});
  return c;
}

using Clips = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

const Clips& clips(bool weaponOnArm) {
  static const auto make = [](bool onArm) {
    Clips m;
    for (AnimationClip c : {cheer(onArm), dance(onArm), jump(onArm), spin(onArm)}) {
      std::string name = c.name;
      m.emplace(std::move(name), std::make_shared<const AnimationClip>(std::move(c)));
    }
    return m;
  };
  static const Clips onChest = make(false), onArm = make(true);
  return weaponOnArm ? onArm : onChest;
}

}  // namespace

std::vector<std::string_view> Triggers() { return {kCheer, kDance, kJump, kSpin}; }

std::shared_ptr<const mb::AnimationClip> Clip(std::string_view trigger, bool weaponOnArm) {
  const Clips& all = clips(weaponOnArm);
  auto it = all.find(trigger);
  return it == all.end() ? nullptr : it->second;
}

void AddTo(mb::AnimatorController& controller, bool weaponOnArm) {
  using Mode = mb::AnimatorCondition::Mode;
  for (std::string_view trigger : Triggers()) {
    const std::string name(trigger);
    controller.addState(name, Clip(trigger, weaponOnArm));
    controller.addTrigger(name);
    controller.addAnyStateTransition(name, kFadeIn).conditions = {{name, Mode::If}};
  }
}

void AddVehicleTo(mb::AnimatorController& controller) {
  using Mode = mb::AnimatorCondition::Mode;
  static const Clips parties = [] {
    Clips m;
    for (std::string_view trigger : Triggers())
      m.emplace(std::string(trigger), std::make_shared<const AnimationClip>(tankParty(trigger)));
    return m;
  }();
  for (std::string_view trigger : Triggers()) {
    const std::string name(trigger);
    controller.addState(name, parties.find(trigger)->second);
    controller.addTrigger(name);
    controller.addAnyStateTransition(name, kFadeIn).conditions = {{name, Mode::If}};
  }
}

bool IsDancing(const mb::Animator& animator) {
  const std::string_view state = animator.currentState();
  const auto all = Triggers();
  return std::find(all.begin(), all.end(), state) != all.end();
}

void Stop(mb::Animator& animator) {
  const auto& controller = animator.controller();
  if (!controller) return;
  for (std::string_view trigger : Triggers())
    if (controller->parameterIndex(trigger) >= 0) animator.resetTrigger(trigger);
  if (!IsDancing(animator)) return;
  const std::string& home = controller->defaultState.empty() && !controller->states.empty()
                                ? controller->states.front().name
                                : controller->defaultState;
  animator.crossFade(home, kFadeOut);
}

}  // namespace victory_dances
