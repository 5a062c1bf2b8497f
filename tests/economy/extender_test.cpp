/*
 * Pins down a set of stateless helpers by their results: short number texts, shuffling, random
 * points on a plane, layer changes and single-coordinate edits of a vector. The number tests need
 * no engine, while the others run in the EngineTest fixture, which supplies the scene and the
 * captured log. Random results are judged by bounds and counts over many draws, and misuse by the
 * fallback result together with one logged error.
 */
#include "economy/Extender.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/layers.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace {

using mb::test::EngineTest;

TEST(ExtenderConvertFloat, CompactFormatTable) {
  struct Case {
    float score;
    bool toINT;
    const char* text;
  };
  // Digits are cut off, never rounded, and the step to the next suffix comes at 999 rather than
  // 1000. So 998.5 stays as it is, while 999 becomes 0.999 thousand and shows as 0.9k.
  const Case cases[] = {
      {0.f, false, "0"},           {50.f, false, "50"},          {37.5f, false, "37.5"},
      {37.5f, true, "37"},         {998.5f, false, "998.5"},     {999.f, false, "0.9k"},
      {999.9f, false, "0.9k"},     {1000.f, false, "1k"},        {1500.f, false, "1.5k"},
      {1500.f, true, "1k"},        {1999.f, true, "1k"},         {12345.f, false, "12.3k"},
      {999999.f, false, "0.9M"},   {2500000.f, false, "2.5M"},   {3.0e9f, false, "3B"},
      {4.2e12f, false, "4.2T"},    {1.0e15f, false, "1aa"},      {12.3f, false, "12.3"},
      {-5.f, false, "-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Extender::ConvertFloat(c.score, c.toINT), c.text) << c.score;
}

TEST(ExtenderConvertFloat, SuffixesRunFromNothingThroughBz) {
  const auto& s = Extender::Suffixes();
  // One empty entry, four single letters and two runs of 26 pairs make 57: aa to az take indexes 5
  // to 30, and ba to bz take 31 to 56.
  ASSERT_EQ(s.size(), 57u);
  EXPECT_EQ(s[0], "");
  EXPECT_EQ(s[4], "T");
  EXPECT_EQ(s[5], "aa");
  EXPECT_EQ(s[30], "az");
  EXPECT_EQ(s[31], "ba");
  EXPECT_EQ(s[56], "bz");
  // Values that never come below the threshold stop at the last suffix instead of overrunning it.
  EXPECT_EQ(Extender::ConvertFloat(INFINITY, false).substr(3), "bz");
}

TEST_F(EngineTest, ShuffleKeepsEveryEntryAndReachesEveryOrderEvenly) {
  std::map<std::vector<int>, int> seen;
  for (int n = 0; n < 6000; ++n) {
    std::vector<int> v = {1, 2, 3};
    Extender::Shuffle(v);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 6u);
  // An even shuffle gives 6000 / 6 = 1000 for each order with a standard deviation near 29, so 120
  // allows about four deviations.
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 120);
  std::vector<int> empty, one = {7};
  Extender::Shuffle(empty);
  Extender::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(EngineTest, RandomPointsFallOnTheSpawnPlaneAtItsHeight) {
  mb::GameObject* go = engine.scenes().create("SpawnMesh");
  go->transform().setPosition({0, 1.5f, 40});
  go->transform().setLocalScale({2.f, 1.f, 0.5f});
  mb::MeshRenderer* plane = go->addComponent<mb::MeshRenderer>();
  plane->setMesh(mb::primitives::plane(10.f));  // 20 wide, 5 deep once scaled
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 2000; ++i) {
    const glm::vec3 p = Extender::GetRandomPointInAPlane(*plane);
    ASSERT_FLOAT_EQ(p.y, 1.5f);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Half of 20 around x = 0 gives -10 to 10, and half of 5 around z = 40 gives 37.5 to 42.5. The
  // margin covers float rounding.
  EXPECT_GE(lo.x, -10.f - 1e-3f);
  EXPECT_LE(hi.x, 10.f + 1e-3f);
  EXPECT_GE(lo.z, 37.5f - 1e-3f);
  EXPECT_LE(hi.z, 42.5f + 1e-3f);
  // Points crowded near the centre would pass the bounds above, so these two require some close to
  // the edges.
  EXPECT_LT(lo.x, -9.f);
  EXPECT_GT(hi.z, 42.f);

  // A box is no plane to pick from: the object's own position comes back and one error is logged.
  plane->setMesh(mb::primitives::box());
  EXPECT_EQ(Extender::GetRandomPointInAPlane(*plane), go->transform().position());
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "GetRandomPointInAPlane"), 1);
}

TEST_F(EngineTest, LayersChangeBelowTheRootOnly) {
  mb::GameObject* root = engine.scenes().create("Preview");
  mb::GameObject* child = engine.scenes().create("Body", &root->transform());
  mb::GameObject* grandchild = engine.scenes().create("Hat", &child->transform());
  Extender::ChangeLayersRecursively(root->transform(), "UI");
  EXPECT_EQ(root->layer(), 0);
  EXPECT_EQ(child->layer(), mb::Layers::nameToLayer("UI"));
  EXPECT_EQ(grandchild->layer(), 5);
  // An unknown name is reported once and changes nothing, so the child keeps layer 5 from the call
  // before.
  Extender::ChangeLayersRecursively(root->transform(), "Nowhere");
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "no layer named 'Nowhere'"), 1);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(Extender::SetX({1, 2, 3}, 9), glm::vec3(9, 2, 3));
  EXPECT_EQ(Extender::SetY({1, 2, 3}, 9), glm::vec3(1, 9, 3));
  EXPECT_EQ(Extender::SetZ({1, 2, 3}, 9), glm::vec3(1, 2, 9));
}

}  // namespace
