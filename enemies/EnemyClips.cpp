// The raider's clips as tables of keys: seconds, then euler degrees or units.
// Bones rest with no rotation; +x pitches a hanging limb backward, -x forward.
#include <map>
#include <string>

#include "enemies/EnemyRig.h"

namespace EnemyRig {

namespace {

using mb::AnimationClip;
using mb::Interpolation;

// The last key of each track repeats the first, so the loop closes without a jump; the other
// looping clips here follow the same rule.
AnimationClip idle() {
  AnimationClip c("idle", 1.6f, true);
  c.rotations("chest", {{0, {10, 0, 0}}, {0.8f, {14, 0, 0}}, {1.6f, {10, 0, 0}}});
  c.rotations("head", {{0, {0, -8, 0}}, {0.8f, {0, 8, 0}}, {1.6f, {0, -8, 0}}});
  c.rotations("armL", {{0, {0, 0, 0}}, {0.8f, {-6, 0, 0}}, {1.6f, {0, 0, 0}}});
  c.rotations("armR", {{0, {0, 0, 0}}, {0.8f, {-6, 0, 0}}, {1.6f, {0, 0, 0}}});
  return c;
}

AnimationClip run() {
  // A loping, hunched run with the long arms swinging against the legs.
  AnimationClip c("run", 0.55f, true);
  // The legs are half a cycle (0.275 s) apart, and each arm swings against the leg on its own
  // side. Changing the clip's length means moving all these keys along with it.
  c.rotations("legL", {{0, {-40, 0, 0}}, {0.275f, {40, 0, 0}}, {0.55f, {-40, 0, 0}}});
  c.rotations("legR", {{0, {40, 0, 0}}, {0.275f, {-40, 0, 0}}, {0.55f, {40, 0, 0}}});
  c.rotations("armL", {{0, {35, 0, 0}}, {0.275f, {-35, 0, 0}}, {0.55f, {35, 0, 0}}});
  c.rotations("armR", {{0, {-35, 0, 0}}, {0.275f, {35, 0, 0}}, {0.55f, {-35, 0, 0}}});
  c.rotations("chest", {{0, {18, -6, 0}}, {0.275f, {18, 6, 0}}, {0.55f, {18, -6, 0}}});
  // Two rises per cycle, one for each step, at 0.1375 and 0.4125 s, when the legs pass each other
  // under the body.
  c.positions("hips", {{0, {0, 0, 0}}, {0.1375f, {0, 0.06f, 0}}, {0.275f, {0, 0, 0}}, {0.4125f, {0, 0.06f, 0}},
                       {0.55f, {0, 0, 0}}});
  return c;
}

// Does not loop. Its 0.8 s fit well within the two seconds that EnemyBehaviour::DieEffect leaves
// the corpse lying.
AnimationClip die() {
  AnimationClip c("die", 0.8f, false);
  // Knocked backward about the feet, then flat on the ground.
  c.rotations("hips", {{0, {0, 0, 0}}, {0.5f, {-90, 0, 0}}, {0.65f, {-82, 0, 0}}, {0.8f, {-90, 0, 0}}});
  // Shifts the hips as the body tips over, ending at 0.5 s together with the fall, so the bounce
  // is rotation only.
  c.positions("hips", {{0, {0, 0, 0}}, {0.5f, {0, 0.17f, -0.1f}}});
  c.rotations("chest", {{0, {0, 0, 0}}, {0.5f, {-12, 0, 0}}});
  c.rotations("armL", {{0, {0, 0, 0}}, {0.5f, {-120, 0, -30}}});
  c.rotations("armR", {{0, {0, 0, 0}}, {0.5f, {-120, 0, 30}}});
  c.rotations("head", {{0, {0, 0, 0}}, {0.8f, {-15, -30, 0}}});
  c.rotations("legR", {{0, {0, 0, 0}}, {0.5f, {-30, 0, 0}}});
  return c;
}

AnimationClip dance1() {
  // Arms up, waving side to side over the head, a bounce on every beat.
  AnimationClip c("dance1", 1.f, true);
  // Both arms share the same keys, so they wave to the same side together, while chest and head
  // roll in opposite directions to each other.
  c.rotations("armL", {{0, {-160, 0, -20}}, {0.5f, {-160, 0, 20}}, {1, {-160, 0, -20}}});
  c.rotations("armR", {{0, {-160, 0, -20}}, {0.5f, {-160, 0, 20}}, {1, {-160, 0, -20}}});
  c.rotations("chest", {{0, {0, 0, 8}}, {0.5f, {0, 0, -8}}, {1, {0, 0, 8}}});
  c.rotations("head", {{0, {0, 0, -10}}, {0.5f, {0, 0, 10}}, {1, {0, 0, -10}}});
  c.positions("hips", {{0, {0, 0, 0}}, {0.25f, {0, 0.08f, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {0, 0.08f, 0}},
                       {1, {0, 0, 0}}});
  return c;
}

AnimationClip dance2() {
  // Hip sway with the head nodding, arms pumping in turn.
  AnimationClip c("dance2", 0.8f, true);
  c.rotations("hips", {{0, {0, 0, 6}}, {0.4f, {0, 0, -6}}, {0.8f, {0, 0, 6}}});
  c.rotations("chest", {{0, {0, 15, -6}}, {0.4f, {0, -15, 6}}, {0.8f, {0, 15, -6}}});
  // Two nods, at 0.2 and 0.6 s, for each full sway of the hips.
  c.rotations("head", {{0, {0, 0, 0}}, {0.2f, {18, 0, 0}}, {0.4f, {0, 0, 0}}, {0.6f, {18, 0, 0}}, {0.8f, {0, 0, 0}}});
  c.rotations("armL", {{0, {-90, 0, 0}}, {0.4f, {-20, 0, 0}}, {0.8f, {-90, 0, 0}}});
  c.rotations("armR", {{0, {-20, 0, 0}}, {0.4f, {-90, 0, 0}}, {0.8f, {-20, 0, 0}}});
  c.rotations("legL", {{0, {-10, 0, 0}}, {0.4f, {10, 0, 0}}, {0.8f, {-10, 0, 0}}});
  c.rotations("legR", {{0, {10, 0, 0}}, {0.4f, {-10, 0, 0}}, {0.8f, {10, 0, 0}}});
  return c;
}

AnimationClip dance3() {
  // A jump with a full turn in the air, fists pumping.
  AnimationClip c("dance3", 1.2f, true);
  // Linear keys keep the spin even, 120 degrees every 0.3 s. It holds 360 from the landing at 0.9
  // s to the end, and since 360 looks the same as 0 the loop restarts without a visible turn back.
  c.rotations("hips", {{0, {0, 0, 0}}, {0.3f, {0, 120, 0}}, {0.6f, {0, 240, 0}}, {0.9f, {0, 360, 0}}, {1.2f, {0, 360, 0}}},
              Interpolation::Linear);
  // The top of the jump at 0.45 s falls in mid-turn; after landing, a small dip at 1.05 s takes up
  // the weight.
  c.positions("hips", {{0, {0, 0, 0}}, {0.45f, {0, 0.35f, 0}}, {0.9f, {0, 0, 0}}, {1.05f, {0, -0.05f, 0}},
                       {1.2f, {0, 0, 0}}});
  c.rotations("armL", {{0, {-40, 0, 0}}, {0.3f, {-170, 0, 0}}, {0.6f, {-40, 0, 0}}, {0.9f, {-170, 0, 0}},
                       {1.2f, {-40, 0, 0}}});
  c.rotations("armR", {{0, {-170, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.6f, {-170, 0, 0}}, {0.9f, {-40, 0, 0}},
                       {1.2f, {-170, 0, 0}}});
  c.rotations("legL", {{0, {0, 0, 0}}, {0.45f, {-30, 0, 0}}, {0.9f, {0, 0, 0}}});
  c.rotations("legR", {{0, {0, 0, 0}}, {0.45f, {20, 0, 0}}, {0.9f, {0, 0, 0}}});
  return c;
}

}  // namespace

std::shared_ptr<const mb::AnimationClip> clip(std::string_view name) {
  // Built on the first call and kept for the whole run, so callers asking for the same name share
  // one immutable clip. The transparent comparator lets a string_view be looked up without making
  // a string.
  static const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips = [] {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> m;
    // Each clip is filed under the name given to its constructor, so renaming one there changes
    // what callers must ask for. A new clip has to be added to this list to be found.
    for (AnimationClip c : {idle(), run(), die(), dance1(), dance2(), dance3()})
      m.emplace(c.name, std::make_shared<const AnimationClip>(c));
    return m;
  }();
  auto it = clips.find(name);
  // An unknown name gives null, which the caller has to expect.
  return it == clips.end() ? nullptr : it->second;
}

}  // namespace EnemyRig
