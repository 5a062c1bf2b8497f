// The soldier's clips as tables of keys: seconds, then euler degrees or units.
// Bones rest with no rotation; +x pitches a hanging limb backward, -x forward.
#include <map>
#include <string>

#include "combat/SoldierRig.h"

namespace SoldierRig {

namespace {

using mb::AnimationClip;

AnimationClip idle() {
  AnimationClip c("idle", 2.f, true);
  c.rotations("chest", {{0, {0, 0, 0}}, {1, {2.5f, 0, 0}}, {2, {0, 0, 0}}});
  c.rotations("head", {{0, {0, -4, 0}}, {1, {1, 4, 0}}, {2, {0, -4, 0}}});
  c.positions("hips", {{0, {0, 0, 0}}, {1, {0, -0.008f, 0}}, {2, {0, 0, 0}}});
  c.rotations("armL", {{0, {0, 0, 0}}, {1, {-3, 0, 0}}, {2, {0, 0, 0}}});
  c.rotations("armR", {{0, {0, 0, 0}}, {1, {-3, 0, 0}}, {2, {0, 0, 0}}});
  return c;
}

AnimationClip run() {
  AnimationClip c("run", 0.5f, true);
  c.rotations("legL", {{0, {-35, 0, 0}}, {0.25f, {35, 0, 0}}, {0.5f, {-35, 0, 0}}});
  c.rotations("legR", {{0, {35, 0, 0}}, {0.25f, {-35, 0, 0}}, {0.5f, {35, 0, 0}}});
  // The weapon stays up front, so the arms only pump a little.
  c.rotations("armL", {{0, {12, 0, 0}}, {0.25f, {-12, 0, 0}}, {0.5f, {12, 0, 0}}});
  c.rotations("armR", {{0, {-12, 0, 0}}, {0.25f, {12, 0, 0}}, {0.5f, {-12, 0, 0}}});
  c.rotations("chest", {{0, {8, -4, 0}}, {0.25f, {8, 4, 0}}, {0.5f, {8, -4, 0}}});
  c.positions("hips", {{0, {0, 0, 0}}, {0.125f, {0, 0.05f, 0}}, {0.25f, {0, 0, 0}}, {0.375f, {0, 0.05f, 0}},
                       {0.5f, {0, 0, 0}}});
  return c;
}

AnimationClip aim() {
  // Weapon shouldered; the chest's aim comes from the after-evaluation pass.
  AnimationClip c("aim", 1.5f, true);
  c.rotations("armL", {{0, {-10, 0, 0}}, {0.75f, {-11, 0, 0}}, {1.5f, {-10, 0, 0}}});
  c.rotations("armR", {{0, {-10, 0, 0}}, {0.75f, {-11, 0, 0}}, {1.5f, {-10, 0, 0}}});
  c.rotations("weapon", {{0, {-4, 0, 0}}, {0.75f, {-5, 0, 0}}, {1.5f, {-4, 0, 0}}});
  c.rotations("head", {{0, {6, 0, 0}}});
  c.positions("hips", {{0, {0, -0.02f, 0}}});
  c.rotations("legL", {{0, {-8, 0, 0}}});
  c.rotations("legR", {{0, {8, 0, 0}}});
  return c;
}

AnimationClip throwing() {
  AnimationClip c("throw", 0.7f, false);
  // Wind up behind, whip over the shoulder, let go at the release, follow through.
  c.rotations("armR", {{0, {0, 0, 0}}, {0.2f, {130, 0, -10}}, {kThrowRelease, {-70, 0, 0}}, {0.5f, {-40, 0, 0}},
                       {0.7f, {0, 0, 0}}});
  c.rotations("chest", {{0, {0, 0, 0}}, {0.2f, {-6, 25, 0}}, {kThrowRelease, {10, -20, 0}}, {0.7f, {0, 0, 0}}});
  c.rotations("armL", {{0, {0, 0, 0}}, {0.2f, {-40, 0, 0}}, {kThrowRelease, {20, 0, 0}}, {0.7f, {0, 0, 0}}});
  c.rotations("legL", {{0, {0, 0, 0}}, {0.2f, {-20, 0, 0}}, {0.7f, {0, 0, 0}}});
  // The grenade in hand is gone from the release until the next one is drawn.
  c.scales("weapon", {{0, {1, 1, 1}}, {kThrowRelease, {1, 1, 1}}, {kThrowRelease + 0.01f, {0, 0, 0}},
                      {0.6f, {0, 0, 0}}, {0.7f, {1, 1, 1}}},
           mb::Interpolation::Linear);
  c.event("Release", kThrowRelease);
  return c;
}

AnimationClip die() {
  AnimationClip c("die", 0.9f, false);
  // Falls on the back about the feet, lifted by half the body's depth so it lies on the ground.
  c.rotations("hips", {{0, {0, 0, 0}}, {0.15f, {8, 0, 0}}, {0.6f, {-90, 0, 0}}, {0.75f, {-84, 0, 0}},
                       {0.9f, {-90, 0, 0}}});
  c.positions("hips", {{0, {0, 0, 0}}, {0.6f, {0, 0.13f, 0}}});
  c.rotations("armL", {{0, {0, 0, 0}}, {0.6f, {-150, 0, -20}}});
  c.rotations("armR", {{0, {0, 0, 0}}, {0.6f, {-150, 0, 20}}});
  c.rotations("head", {{0, {0, 0, 0}}, {0.6f, {-20, 0, 0}}, {0.9f, {-10, 25, 0}}});
  c.rotations("legL", {{0, {0, 0, 0}}, {0.6f, {-25, 0, 0}}});
  c.rotations("weapon", {{0, {0, 0, 0}}, {0.5f, {40, 0, 30}}});
  return c;
}

}  // namespace

std::shared_ptr<const mb::AnimationClip> clip(std::string_view name) {
  static const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips = [] {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> m;
    for (AnimationClip c : {idle(), run(), aim(), throwing(), die()})
      m.emplace(c.name, std::make_shared<const AnimationClip>(c));
    return m;
  }();
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

}  // namespace SoldierRig
