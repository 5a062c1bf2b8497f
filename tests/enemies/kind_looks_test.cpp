// Every enemy kind must read as itself on the road, in every world and at every life level: the
// life-level colour dresses the body, while each kind's own accents keep colours of their own
// and no part of the figure is so dark that its shape sinks into the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyModel.h"
#include "enemies/SkinEnemy.h"
#include "enemies_fixture.h"
#include "flow/DecorModel.h"
#include "flow/LevelAssets.h"

namespace {

using enemiestest::EnemiesTest;
using Type = EnemyBehaviour::Type;

float distance(glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)); }

// The kinds with a skin of their own and what sets each apart at a glance.
const struct KindLook {
  Type type;
  EnemyLook look;
} kKinds[] = {
    {Type::Normal, EnemyLook::Raider},   {Type::Speedy, EnemyLook::Runner},
    {Type::Shield, EnemyLook::Shielded}, {Type::Big, EnemyLook::Brute},
    {Type::MiniBoss, EnemyLook::Chief},  {Type::UA, EnemyLook::Agent},
    {Type::Cargot, EnemyLook::Truck},    {Type::Drone, EnemyLook::Drone},
};

// Every renderer of a skin, the shield's included.
std::vector<mb::MeshRenderer*> renderersOf(mb::GameObject& skin) {
  return skin.getComponentsInChildren<mb::MeshRenderer>(true);
}

TEST_F(EnemiesTest, EveryKindKeepsItsAccentsAndStaysVisibleInEveryWorldAtEveryLifeLevel) {
  const LevelAssets& assets = LevelAssets::Shared();
  ASSERT_FALSE(assets.worlds.empty());
  ASSERT_GE(registry->matLife.size(), 2u);
  for (const auto& world : assets.worlds) {
    SCOPED_TRACE(world->nameWorld);
    std::map<Type, EnemySkin> skins;
    for (const WorldScript::UnitSkin& s : world->unitSkins) skins.emplace(s.type, s.model3D);
    registry->SetDicoSkin(skins);
    const glm::vec4 road(world->decorWorld.record.road, 1.f);
    for (const KindLook& kind : kKinds) {
      SCOPED_TRACE(enemyTypeName(kind.type));
      const SkinEnemyTemplate* skin = registry->GetSkin(kind.type);
      ASSERT_NE(skin, nullptr);
      EnemySkin record = skin->record;
      record.look = kind.look;
      // The hydra is a plain raider's skin worn by a figure of its own.
      for (EnemyLook look : {kind.look, kind.type == Type::Normal ? EnemyLook::Hydra : kind.look}) {
        record.look = look;
        mb::GameObject* made = BuildSkinEnemy(scenes(), record);
        ASSERT_NE(made, nullptr);
        SkinEnemy* script = made->getComponent<SkinEnemy>();
        ASSERT_NE(script, nullptr);
        for (size_t level = 1; level <= registry->matLife.size(); ++level) {
          SCOPED_TRACE("life level " + std::to_string(level));
          const glm::vec4 body = registry->GetMaterialLife(static_cast<int>(level));
          script->Recolor(body);
          for (const mb::Ref<mb::MeshRenderer>& r : script->skinnedLMeshRenderer)
            EXPECT_EQ(r->tint(EnemyModel::Body), body) << "the life level still dresses the body";
          if (script->meshRenderer) {
            EXPECT_EQ(script->meshRenderer->tint(EnemyModel::Body), body);
          }
          for (mb::MeshRenderer* r : renderersOf(*made)) {
            const glm::vec4 accent = r->tint(EnemyModel::Accent);
            EXPECT_EQ(accent, EnemyModel::accentColor(look)) << "the kind's own accents";
            EXPECT_GT(distance(accent, body), 0.3f) << "accents lost against the body's colour";
            for (int slot : {EnemyModel::Body, EnemyModel::Skin, EnemyModel::Dark})
              EXPECT_GE(EnemyModel::luminance(r->tint(slot)), EnemyModel::kMinLuminance - 1e-4f)
                  << "slot " << slot << " too dark to show a shape";
          }
          // Some large part stands out from the road, so the figure shows on it.
          mb::MeshRenderer* any = renderersOf(*made).front();
          float contrast = 0.f;
          for (int slot : {EnemyModel::Body, EnemyModel::Skin, EnemyModel::Accent})
            contrast = std::max(contrast, distance(any->tint(slot), road));
          EXPECT_GT(contrast, 0.25f) << "a figure the colour of the road";
        }
        scenes().destroy(made);
      }
    }
  }
  frames(1);
}

TEST(EnemyLooks, EachSpecialKindHasAnAccentColourOfItsOwnAwayFromEveryLifeLevel) {
  const EnemyLook special[] = {EnemyLook::Runner, EnemyLook::Shielded, EnemyLook::Brute, EnemyLook::Chief,
                               EnemyLook::Hydra,  EnemyLook::Agent,    EnemyLook::Truck, EnemyLook::Drone};
  for (EnemyLook a : special) {
    for (int level = 0; level < EnemyModel::kLifeLevelCount; ++level)
      EXPECT_GT(distance(EnemyModel::accentColor(a), EnemyModel::lifeLevelColor(level)), 0.3f)
          << "look " << static_cast<int>(a) << " at life level " << level + 1;
    // The plain walker's steel is the one the others depart from.
    EXPECT_GT(distance(EnemyModel::accentColor(a), EnemyModel::accentColor(EnemyLook::Raider)), 0.2f)
        << "look " << static_cast<int>(a);
  }
  // The lift keeps a bright colour and raises a dark one to the floor, hue kept.
  const glm::vec4 bright{0.9f, 0.6f, 0.2f, 1.f};
  EXPECT_EQ(EnemyModel::readable(bright), bright);
  const glm::vec4 lifted = EnemyModel::readable({0.15f, 0.1f, 0.1f, 1.f});
  EXPECT_NEAR(EnemyModel::luminance(lifted), EnemyModel::kMinLuminance, 1e-4f);
  EXPECT_GT(lifted.r, lifted.g) << "still the warmer of the channels";
}

}  // namespace
