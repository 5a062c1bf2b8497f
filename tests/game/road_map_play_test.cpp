// The road map at the top of the real menu: where the level stands in its world, at a world's
// first, middle and last (boss) level, and with the next world's picture or, once the authored
// worlds are used up, the question mark.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/sprite_atlas.h"
#include "platform/ui.h"
#include "play.h"
#include "screens/Menu_PANEL.h"
#include "screens/RoadMapInWorld.h"
#include "screens/UIController.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

using game_test::json;
using game_test::Play;

TEST(RoadMapPlayTest, TheStripTellsWhereTheLevelStandsInItsWorld) {
  // The shipped worlds: 0 desert (5 levels, picture "flag"), 1 twin bridge ("key"), 6 big
  // bridge (10 levels, "shield"), 7 grass lake ("trophy", the last authored one).
  struct Case {
    const char* what;
    int level, world, place, worldRandom;
    const char* label;
    float fill;
    int dots;
    const char* current;
    const char* next;
  };
  for (const Case& c : {
           Case{"first level", 1, 0, 1, 0, "关卡 1/5", 0.2f, 5, "flag", "key"},
           Case{"middle", 3, 0, 3, 0, "关卡 3/5", 0.6f, 5, "flag", "key"},
           Case{"boss", 5, 0, 5, 0, "首领", 1.f, 5, "flag", "key"},
           Case{"third of ten", 13, 6, 3, 0, "关卡 13/20", 0.3f, 10, "shield", "trophy"},
           Case{"last authored world", 60, 7, 4, 0, "关卡 60/66", 0.4f, 10, "trophy", "question"},
           Case{"random worlds", 80, 1, 2, 1, "关卡 80/84", 2.f / 6.f, 6, "key", "question"},
       }) {
    SCOPED_TRACE(c.what);
    mb::test::TempDir dir;
    mb::test::storeReturningPlayer(dir.path(), c.level);
    mb::test::storeInts(dir.path(), {{"Key_WorldIndex", c.world},
                                     {"Key_LevelIndex", c.place},
                                     {"Key_LastWorldDisplay", c.world},
                                     {"WorldRandom", c.worldRandom}});
    Play play(dir.path());
    const json s = play.run("wait 3\nstate\n").at(0);
    ASSERT_EQ(s["state"], "INITIAL_STATE");
    ASSERT_EQ(s["levelInWorld"], c.place);
    const Menu_PANEL* menu = UIController::Instance->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN);
    ASSERT_TRUE(menu && menu->roadMap);
    const RoadMapInWorld& road = *menu->roadMap;
    EXPECT_TRUE(road.gameObject().activeInHierarchy());
    EXPECT_EQ(road.textWaveRoadMap->text, c.label);
    EXPECT_FLOAT_EQ(road.fillAmountProgress->fillAmount, c.fill);
    ASSERT_EQ(static_cast<int>(road.dots.size()), c.dots);
    EXPECT_EQ(road.parentRoadMapElement->childCount(), c.dots);
    for (int i = 0; i < c.dots; ++i)
      EXPECT_EQ(road.dots[static_cast<size_t>(i)]->color, i + 1 < c.place    ? RoadMapInWorld::kDoneColor
                                                          : i + 1 == c.place ? RoadMapInWorld::kCurrentColor
                                                                             : RoadMapInWorld::kAheadColor)
          << "dot " << i + 1;
    ASSERT_TRUE(road.imageCurrentWorld->sprite && road.imageNextWorld->sprite);
    EXPECT_EQ(road.imageCurrentWorld->sprite->name, c.current);
    EXPECT_EQ(road.imageNextWorld->sprite->name, c.next);

    // On screen, the dots lie along the bar, left to right, inside the strip.
    const mb::UiRect strip = road.gameObject().getComponent<mb::RectTransform>()->screenRect();
    const mb::UiRect bar =
        road.fillAmountProgress->gameObject().getComponent<mb::RectTransform>()->screenRect();
    float lastX = bar.min.x;
    for (const auto& dot : road.dots) {
      const mb::UiRect r = dot->gameObject().getComponent<mb::RectTransform>()->screenRect();
      EXPECT_GT(r.center().x, lastX);
      EXPECT_LT(r.center().x, bar.max.x);
      EXPECT_GE(r.min.y, strip.min.y);
      EXPECT_LE(r.max.y, strip.max.y);
      EXPECT_NEAR(r.center().y, bar.center().y, 1.f);
      lastX = r.center().x;
    }
  }
}

}  // namespace
