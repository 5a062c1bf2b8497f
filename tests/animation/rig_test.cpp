// The game's rigs: named bones, the combined models' look at rest, clips that fit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "combat/DroneRig.h"
#include "combat/SoldierRig.h"
#include "combat/VehicleRig.h"
#include "enemies/EnemyRig.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace mb::test {
namespace {

// Builds the soldier, enemy, vehicle and drone rigs in the fixture's scene and checks names, looks
// and behaviour. A table of cases drives the check of bones and states. The look at rest is
// checked by reducing a rig and its combined mesh to the same small summary, bounds and triangles
// per slot, and comparing the two. The remaining tests set animator parameters, step time with
// frames() and then read the state or the bones, so the stepping has to come between the two.
struct RigCase {
  const char* what;
  std::function<GameObject*(SceneManager&)> build;
  std::vector<std::string> bones;
  std::vector<std::string> states;
};

// The builders run after this function has returned, so their lambdas capture the weapon and
// colour by value; a reference would dangle. Each soldier weapon gets its own case because the
// weapon is chosen when the rig is built.
std::vector<RigCase> rigCases() {
  const glm::vec4 green{0.3f, 0.6f, 0.3f, 1.f};
  const std::vector<std::string> humanoid{"hips", "legL", "legR", "chest", "head", "armL", "armR"};
  auto soldier = humanoid;
  // Added to a copy, since the enemy case below uses the plain humanoid list, without a weapon
  // bone.
  soldier.push_back("weapon");
  std::vector<RigCase> cases;
  for (SoldierWeapon w : {SoldierWeapon::Rifle, SoldierWeapon::Sniper, SoldierWeapon::Bazooka,
                          SoldierWeapon::Grenade, SoldierWeapon::Minigun})
    cases.push_back({"soldier", [=](SceneManager& s) { return SoldierRig::build(s, w, 6, green); }, soldier,
                     {"idle", "run", "aim", "throw", "die", "Victory_Cheer", "Victory_Dance", "Victory_Jump",
                      "Victory_Spin"}});
  cases.push_back({"enemy", [](SceneManager& s) { return EnemyRig::build(s, 1.3f); }, humanoid,
                   {"run", "idle", "die", "dance1", "dance2", "dance3"}});
  cases.push_back({"vehicle", [=](SceneManager& s) { return VehicleRig::build(s, green); },
                   {"body", "wheelFL", "wheelFR", "wheelBL", "wheelBR", "turret", "gun"},
                   {"parked", "roll", "Victory_Cheer", "Victory_Dance", "Victory_Jump", "Victory_Spin"}});
  cases.push_back({"drone", [=](SceneManager& s) { return DroneRig::build(s, green); },
                   {"body", "rotorFL", "rotorFR", "rotorBL", "rotorBR", "eye"},
                   {"hover"}});
  return cases;
}

class Rigs : public EngineTest {};

// The controller's own states are checked for clips first, then the listed ones are played. The
// warning count at the end covers the whole loop, so a complaint logged while a clip plays fails
// the test even if the lookups by name passed.
TEST_F(Rigs, HaveTheirNamedBonesAndPlayEveryStateWithoutMissingBones) {
  for (const RigCase& c : rigCases()) {
    SCOPED_TRACE(c.what);
    GameObject* root = c.build(scenes());
    // A failed ASSERT leaves the whole test, not just this case, which is needed because the lines
    // below dereference the pointers.
    ASSERT_NE(root, nullptr);
    auto* animator = root->getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const std::string& bone : c.bones) EXPECT_NE(animator->bone(bone), nullptr) << bone;
    for (const AnimatorState& state : animator->controller()->states) {
      ASSERT_NE(state.clip, nullptr) << state.name;
      EXPECT_EQ(state.clip->name, state.name);
    }
    for (const std::string& state : c.states) {
      EXPECT_TRUE(animator->play(state)) << state;
      // Read before a frame passes, while play() alone has decided the state.
      EXPECT_EQ(animator->currentState(), state);
      frames(20);  // its parameters may lead elsewhere; every clip bone must be there
    }
    scenes().destroy(root);
    frames(1);
  }
  EXPECT_EQ(logs.count(LogLevel::Warning, ""), 0);
}

// World-space bounds and triangles of every renderer under `root`, per material slot.
struct Look {
  // Starts inside out, so the first vertex replaces both corners. A rig without vertices keeps
  // these values and cannot match a real model.
  Bounds bounds{glm::vec3(1e9f), glm::vec3(-1e9f)};
  std::vector<size_t> trianglesPerSlot;
};

// Vertices go through each part's world matrix, so a bone at the wrong offset shows in the bounds.
// The root has to stand at the origin for them to compare with a mesh's own bounds. Triangles add
// up by slot: parts with index counts {12, 0} and {6, 30} give {6, 10}.
Look lookOf(const GameObject& root) {
  Look look;
  for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
    const glm::mat4 m = r->transform().localToWorldMatrix();
    for (const Vertex& v : r->mesh()->vertices()) {
      const glm::vec3 p(m * glm::vec4(v.position, 1.f));
      look.bounds.min = glm::min(look.bounds.min, p);
      look.bounds.max = glm::max(look.bounds.max, p);
    }
    const auto& subs = r->mesh()->subMeshes();
    // Only grows, and new slots start at zero, so a part with fewer submeshes does not drop what
    // earlier parts counted.
    if (look.trianglesPerSlot.size() < subs.size()) look.trianglesPerSlot.resize(subs.size());
    for (size_t s = 0; s < subs.size(); ++s) look.trianglesPerSlot[s] += subs[s].indexCount / 3;
  }
  return look;
}

Look lookOf(const Mesh& combined) {
  Look look{combined.bounds(), {}};
  for (const SubMesh& s : combined.subMeshes()) look.trianglesPerSlot.push_back(s.indexCount / 3);
  return look;
}

// Bounds get a tolerance because the rig's vertices have passed through matrices. The triangle
// counts must match exactly, including the number of slots.
void expectSameLook(const Look& rig, const Look& model) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(rig.bounds.min[axis], model.bounds.min[axis], 1e-4f);
    EXPECT_NEAR(rig.bounds.max[axis], model.bounds.max[axis], 1e-4f);
  }
  EXPECT_EQ(rig.trianglesPerSlot, model.trianglesPerSlot);
}

// No frame runs between building and measuring, so the parts are measured as built. Earlier rigs
// remain in the scene, but lookOf walks only below the root it is given.
TEST_F(Rigs, AtRestLookLikeTheCombinedModels) {
  for (SoldierWeapon w : {SoldierWeapon::Rifle, SoldierWeapon::Grenade, SoldierWeapon::Minigun})
    for (int level : {1, 5, 10}) {
      SCOPED_TRACE(level);
      GameObject* soldier = buildRig(scenes(), *SoldierRig::rig(w, level), SoldierModel::materials({1, 0, 0, 1}));
      expectSameLook(lookOf(*soldier), lookOf(*SoldierModel::mesh(w, level)));
      // Material slots as the combined mesh has them.
      for (MeshRenderer* r : soldier->getComponentsInChildren<MeshRenderer>())
        EXPECT_EQ(r->materials().size(), static_cast<size_t>(SoldierModel::SlotCount));
    }
  for (float bulk : {1.f, 1.4f}) {
    GameObject* enemy = buildRig(scenes(), *EnemyRig::rig(bulk), EnemyModel::materials());
    expectSameLook(lookOf(*enemy), lookOf(*EnemyModel::mesh(bulk)));
  }
}

// The release must fall between 18 and 21 frames after the state is entered, 0.3 to 0.35 s at 60
// frames a second. The grenade leaving the hand is read from the weapon bone's scale, which drops
// below one half. A further second then shows that the event does not repeat on the way back to
// idle.
TEST_F(Rigs, TheThrowReleasesOnceAndTheGrenadeLeavesTheHand) {
  GameObject* soldier = SoldierRig::build(scenes(), SoldierWeapon::Grenade, 1, {0, 0, 1, 1});
  auto* animator = soldier->getComponent<Animator>();
  struct Count : Component, AnimationEventListener {
    int releases = 0;
    void OnAnimationEvent(std::string_view n) override { releases += n == "Release"; }
  };
  auto* count = soldier->addComponent<Count>();
  Transform* grenade = animator->bone("weapon");
  frames(2);
  animator->setTrigger("Throw");
  frames(1);
  EXPECT_EQ(animator->currentState(), "throw");
  frames(18);  // 0.3 s into the throw: not yet
  EXPECT_EQ(count->releases, 0);
  EXPECT_GT(grenade->localScale().x, 0.5f);
  frames(3);
  EXPECT_EQ(count->releases, 1);
  EXPECT_LT(grenade->localScale().x, 0.5f);
  frames(60);
  EXPECT_EQ(count->releases, 1);
  EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(Rigs, EnemiesDanceByNumberAndDieOnTheTrigger) {
  GameObject* enemy = EnemyRig::build(scenes());
  auto* animator = enemy->getComponent<Animator>();
  frames(1);
  EXPECT_EQ(animator->currentState(), "run");
  animator->setBool("Running", false);  // the base has fallen
  frames(1);
  EXPECT_EQ(animator->currentState(), "idle");
  // Each round returns to idle through 0, so every dance is entered from the same state. Raising
  // kDanceCount calls for a state named "dance" plus the new number.
  for (int d = 1; d <= EnemyRig::kDanceCount; ++d) {
    animator->setFloat("Dance", static_cast<float>(d));
    frames(1);
    EXPECT_EQ(animator->currentState(), "dance" + std::to_string(d));
    animator->setFloat("Dance", 0.f);
    frames(1);
    EXPECT_EQ(animator->currentState(), "idle");
  }
  animator->setTrigger("Die");
  // One second, enough for the fall to finish: the limit of -0.9 below allows the body to be about
  // 26 degrees off flat.
  frames(60);
  EXPECT_EQ(animator->currentState(), "die");
  // Lying on its back: the body's up now points backward.
  EXPECT_LT(animator->bone("chest")->up().z, -0.9f);
}

TEST_F(Rigs, VehicleWheelsTurnWhileMovingAndTheDroneHovers) {
  GameObject* car = VehicleRig::build(scenes(), {1, 1, 0, 1});
  GameObject* drone = DroneRig::build(scenes(), {1, 1, 1, 1});
  auto* carAnimator = car->getComponent<Animator>();
  Transform* wheel = carAnimator->bone("wheelFL");
  const glm::quat parked = wheel->localRotation();
  frames(10);
  EXPECT_EQ(wheel->localRotation(), parked);
  carAnimator->setBool("Moving", true);
  frames(20);
  EXPECT_EQ(carAnimator->currentState(), "roll");
  // The absolute value treats q and -q as one rotation. Below 0.99 means the wheel stands more
  // than about 16 degrees from its parked pose.
  EXPECT_LT(std::abs(glm::dot(wheel->localRotation(), parked)), 0.99f);

  Transform* body = drone->getComponent<Animator>()->bone("body");
  float low = 1e9f, high = -1e9f;
  // One reading cannot show a hover, so the height is sampled after each of 72 frames (1.2 s) and
  // the gap between the extremes is judged.
  for (int i = 0; i < 72; ++i) {
    frames(1);
    low = std::min(low, body->localPosition().y);
    high = std::max(high, body->localPosition().y);
  }
  EXPECT_GT(high - low, 0.04f);
}

}  // namespace
}  // namespace mb::test
