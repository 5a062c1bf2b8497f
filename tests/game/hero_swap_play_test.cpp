// The hero's weapon wheel in the real game scene, touched as a player would: a tap on the
// hero opens it without firing, its bazooka button puts the bazooka in hand, and a tap on an
// enemy closes the wheel and fires a rocket.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyBehaviour.h"
#include "hero/HeroSwap.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/play_session.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

class HeroSwapPlayTest : public ::testing::Test {
 protected:
  mb::test::TempDir dir;

  // The `tap` line for a point of the world, in the script's 1080 x 1920 canvas points.
  static std::string tapAt(mb::app::Session& session, glm::vec3 world) {
    const mb::Camera* camera = mb::Camera::main();
    EXPECT_TRUE(camera);
    if (!camera) return "";
    const glm::vec3 p = camera->worldToScreenPoint(world);
    const glm::vec2 size(session.engine().screen().size());
    return "tap " + std::to_string(p.x * 1080.f / size.x) + " " + std::to_string(p.y * 1920.f / size.y) +
           "\n";
  }

  // The live enemy nearest the hero, once one is within `reach` metres of it.
  static const EnemyBehaviour* enemyWithin(const HeroSwap& hero, float reach) {
    const EnemiesManager* enemies = EnemiesManager::instance.get();
    if (!enemies) return nullptr;
    const EnemyBehaviour* best = nullptr;
    float bestDistance = reach;
    for (const auto& ref : enemies->listEnemies) {
      const EnemyBehaviour* e = ref.get();
      if (!e || e->current_State == EnemyBehaviour::State::DEAD) continue;
      const float d = glm::length(e->transform().position() - hero.transform().position());
      if (d < bestDistance) {
        bestDistance = d;
        best = e;
      }
    }
    return best;
  }
};

TEST_F(HeroSwapPlayTest, ATapOnTheHeroOpensTheWheelItsBazookaButtonSwitchesAndTheNextShotLaunchesARocket) {
  mb::test::storeReturningPlayer(dir.path(), 3);
  mb::test::PlaySession play(dir.path());
  json s = play.state("ads unavailable\nwait 2.5\nclick start\nwait 2\n");
  ASSERT_EQ(s["state"], "IN_GAME");
  EXPECT_EQ(s["hero"]["mode"], "Rifle");
  EXPECT_EQ(s["hero"]["wheel"], false);
  auto* hero = dynamic_cast<HeroSwap*>(Hero::instance.get());
  ASSERT_TRUE(hero) << "the game's hero has weapon modes";
  const int ammo = s["hero"]["ammo"];

  // The closed wheel has no button to press.
  EXPECT_TRUE(play.run("click hero-bazooka\n").failed());

  const glm::vec3 body = hero->transform().position() + glm::vec3(0.f, 1.f, 0.f);
  s = play.state(tapAt(play.session(), body) + "wait 0.6\n");
  EXPECT_EQ(s["hero"]["wheel"], true);
  EXPECT_EQ(s["hero"]["ammo"], ammo) << "the touch on the hero fired nothing";
  EXPECT_EQ(hero->tapsReceived, 0);

  s = play.state("click hero-bazooka\nwait 0.6\n");
  EXPECT_EQ(s["hero"]["mode"], "Bazooka");
  EXPECT_EQ(s["hero"]["wheel"], false) << "a choice closes the wheel";
  EXPECT_TRUE(hero->bazooka.model->activeInHierarchy());
  EXPECT_FALSE(hero->rifle.model->activeInHierarchy());

  // Open again, then with an enemy in the bazooka's reach a tap up the road (clear of the
  // open wheel, which takes the touches over it): the wheel closes and a rocket flies.
  const EnemyBehaviour* target = nullptr;
  for (int i = 0; i < 120 && !(target = enemyWithin(*hero, hero->currentRange - 1.f)); ++i)
    play.run("wait 0.25\n");
  ASSERT_TRUE(target) << "the wave came within the bazooka's reach";
  play.run(tapAt(play.session(), body) + "wait 0.6\n");
  s = play.state("tap 540 600\n");
  EXPECT_EQ(hero->tapsReceived, 1);
  EXPECT_EQ(s["hero"]["mode"], "Bazooka");
  EXPECT_EQ(hero->rocketsLaunched, static_cast<int>(hero->pivotShoot.size()));
  EXPECT_EQ(s["hero"]["ammo"], ammo - 1);
  s = play.state("wait 0.6\n");
  EXPECT_EQ(s["hero"]["wheel"], false) << "the tap away from the hero closed the wheel";
}

}  // namespace
