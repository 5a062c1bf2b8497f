// The hat models: every hat of the catalogue builds a visible model sitting on the helmet,
// unknown names build nothing and say so once, and wearers of one hat share its mesh and
// materials (one batch per material however many soldiers wear it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "shop/HatModels.h"
#include "support/engine_fixture.h"

namespace {

using mb::test::EngineTest;

class HatModelsTest : public EngineTest {
 protected:
  mb::GameObject* anchor(int layer = 0) {
    mb::GameObject* a = scenes().create("HatAnchor");
    a->setLayer(layer);
    return a;
  }
};

TEST_F(HatModelsTest, TheCatalogueHatsAreAllThereInShopOrderThenTheMysteryHats) {
  const std::vector<std::string_view> expected{
      "beret",         "top_hat",       "cowboy_hat", "party_hat",    "crown",
      "viking_helmet", "chef_hat",      "wizard_hat", "pirate_hat",   "straw_hat",
      "santa_hat",     "propeller_cap", "halo",       "traffic_cone", "samurai_kabuto"};
  EXPECT_EQ(hat_models::Ids(), expected);
  for (std::string_view id : expected) EXPECT_TRUE(hat_models::Has(id)) << id;
}

TEST_F(HatModelsTest, EveryHatBuildsOneVisibleModelOnTopOfTheHelmetUnderItsAnchor) {
  for (std::string_view id : hat_models::Ids()) {
    SCOPED_TRACE(std::string(id));
    mb::GameObject* parent = anchor(7);
    mb::GameObject* hat = hat_models::Build(scenes(), id, &parent->transform());
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->name(), id);
    EXPECT_EQ(hat->transform().parent(), &parent->transform());
    EXPECT_EQ(hat->layer(), 7) << "drawn by the cameras that draw its wearer";
    EXPECT_EQ(hat->transform().localPosition(), glm::vec3(0.f)) << "the anchor places it";
    const auto* renderer = hat->getComponent<mb::MeshRenderer>();
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->mesh());
    const mb::Mesh& mesh = *renderer->mesh();
    EXPECT_GT(mesh.triangleCount(), 20u);
    EXPECT_EQ(static_cast<int>(renderer->materials().size()), mesh.subMeshCount()) << "a material per slot";
    for (const mb::SubMesh& sub : mesh.subMeshes()) EXPECT_GT(sub.indexCount, 0u) << "no empty slot";
    EXPECT_LE(mesh.subMeshCount(), 4) << "a few material slots, so a few draw calls";
    // Sits on the helmet (origin at its top, the dome 0.31 wide and 0.09 tall): it rises
    // above it, covers its width or floats over it, and does not come down over the face.
    const mb::Bounds& b = mesh.bounds();
    EXPECT_GT(b.max.y, 0.08f);
    EXPECT_GT(b.min.y, -0.22f) << "a neck guard may reach the nape, nothing reaches the chin";
    EXPECT_GE(std::max(b.size().x, b.size().z), 0.26f);
    EXPECT_LT(std::max(b.size().x, b.size().z), 0.8f) << "not a parasol";
    EXPECT_LT(b.max.y, 0.55f);
  }
}

TEST_F(HatModelsTest, UnknownNamesBuildNothingAndLogOneLineEach) {
  // The shop's empty item, a typo, another case, a stray space, nothing at all.
  for (std::string_view id : {"no_hat", "tophat", "Crown", "crown ", ""}) {
    SCOPED_TRACE(std::string(id));
    logs.clear();
    const size_t before = scenes().objectCount();
    EXPECT_FALSE(hat_models::Has(id));
    EXPECT_EQ(hat_models::Build(scenes(), id, &anchor()->transform()), nullptr);
    EXPECT_EQ(scenes().objectCount(), before + 1) << "only the anchor was made";
    EXPECT_EQ(logs.count(mb::LogLevel::Error, "Unknown hat : " + std::string(id)), 1);
    EXPECT_EQ(logs.lines().size(), 1u);
  }
}

TEST_F(HatModelsTest, TwoWearersOfAHatShareItsMeshAndMaterialsAndOtherHatsDoNot) {
  const auto* first =
      hat_models::Build(scenes(), "viking_helmet", &anchor()->transform())->getComponent<mb::MeshRenderer>();
  const auto* second =
      hat_models::Build(scenes(), "viking_helmet", nullptr)->getComponent<mb::MeshRenderer>();
  const auto* other = hat_models::Build(scenes(), "crown", nullptr)->getComponent<mb::MeshRenderer>();
  EXPECT_EQ(first->mesh(), second->mesh());
  EXPECT_EQ(first->materials(), second->materials());
  EXPECT_NE(first->mesh(), other->mesh());
  for (const auto& m : first->materials())
    for (const auto& o : other->materials()) EXPECT_NE(m, o) << "recolouring one hat leaves the other alone";
}

TEST_F(HatModelsTest, MysteryHatsGlowAndTheShopsHatsAreLit) {
  // The prizes read as special: each has a glowing (unlit) material; the plain hats have none.
  const std::vector<std::string_view> ids = hat_models::Ids();
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto* r = hat_models::Build(scenes(), ids[i], nullptr)->getComponent<mb::MeshRenderer>();
    bool glows = false;
    for (const auto& m : r->materials()) glows = glows || m->unlit;
    EXPECT_EQ(glows, i >= 12) << ids[i];
  }
}

}  // namespace
