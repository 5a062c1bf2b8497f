/*
 * Instantiates scenery from templates built out of a `DecorRecord` and inspects the resulting
 * objects. One test loads the same template repeatedly and compares which obstacles are active,
 * the other builds one scenery per world kind and checks its script class, its props and its
 * ground colour.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "flow/DecorModel.h"
#include "flow/DecorScript.h"
#include "flow/LevelAssets.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace {

using mb::test::EngineTest;

// Keeps one flag per obstacle in list order, so two loads compare equal only if they show the same
// obstacles, not merely the same number.
std::vector<bool> shown(const DecorScript& decor) {
  std::vector<bool> out;
  for (const auto& obstacle : decor.Obsttacles) out.push_back(obstacle->activeSelf());
  return out;
}

int count(const std::vector<bool>& v) {
  int n = 0;
  for (bool b : v) n += b ? 1 : 0;
  return n;
}

TEST_F(EngineTest, SceneryShowsAThirdOfItsObstaclesChosenAnewEachTime) {
  struct Case {
    int obstacles, visible;
  };
  // The third is rounded down: 7 obstacles show 2, while 2 or 1 show none.
  for (const Case c : {Case{7, 2}, Case{2, 0}, Case{1, 0}, Case{3, 1}, Case{9, 3}, Case{0, 0}}) {
    DecorRecord record;
    record.obstacles = c.obstacles;
    const DecorTemplate prefab = MakeDecorTemplate(record);
    std::set<std::vector<bool>> choices;
    for (int load = 0; load < 20; ++load) {
      mb::GameObject* go = prefab.instantiate(scenes());
      const DecorScript* decor = go->getComponent<DecorScript>();
      ASSERT_NE(decor, nullptr);
      ASSERT_EQ(decor->Obsttacles.size(), static_cast<size_t>(c.obstacles));
      const auto v = shown(*decor);
      EXPECT_EQ(count(v), c.visible) << c.obstacles << " obstacles";
      choices.insert(v);
      scenes().destroy(go);
    }
    // Two of 7 can be chosen in 21 ways, so 20 loads should give more than 5 different sets. Three
    // obstacles allow just 3 sets and could not pass this check.
    if (c.obstacles == 7) {
      EXPECT_GT(choices.size(), 5u);
    }
    frames(1);
  }
}

TEST_F(EngineTest, EveryWorldKindHasItsSceneryAndStartsItsAmbience) {
  // `glm::vec4` has no ordering of its own, so the set needs this one. It ignores alpha: grounds
  // that differ in alpha alone would count as one.
  std::set<glm::vec4, bool (*)(const glm::vec4&, const glm::vec4&)> grounds(
      [](const glm::vec4& a, const glm::vec4& b) {
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
      });
  for (int world = 0; world < 8; ++world) {
    DecorRecord record;
    record.world = world;
    // Red runs from 0 to 0.7 over the worlds, which makes the eight ground colours distinct.
    record.ground = {0.1f * static_cast<float>(world), 0.5f, 0.5f};
    mb::GameObject* go = MakeDecorTemplate(record).instantiate(scenes());
    DecorScript* decor = go->getComponent<DecorScript>();
    ASSERT_NE(decor, nullptr);
    // Comparing the two booleans checks both directions: the lake world must have this class and
    // the other worlds must not.
    EXPECT_EQ(dynamic_cast<DecorXGrass*>(decor) != nullptr,
              world == static_cast<int>(WorldScript::TypeWorld::Grass_lake));
    // Props of the world's own kind besides the ground and the road.
    EXPECT_GT(go->transform().childCount(), 2 + record.obstacles) << worldTypeName(decor->ID);
    mb::Transform* ground = go->transform().find("Ground");
    ASSERT_NE(ground, nullptr);
    grounds.insert(ground->gameObject().getComponent<mb::MeshRenderer>()->material(0)->color);
    decor->ActivateDecor(static_cast<WorldScript::TypeWorld>(world));
    EXPECT_EQ(static_cast<int>(decor->ID), world);
  }
  // A colour lost on the way to the material, or one material shared by all the grounds, would
  // leave fewer than eight entries.
  EXPECT_EQ(grounds.size(), 8u);
}

}  // namespace
