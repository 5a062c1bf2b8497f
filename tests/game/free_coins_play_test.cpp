// The menu's free-coins gift on the real game scene: its coins at once, then a wall-clock rest
// shown as a countdown in its place, kept across a restart of the game, after which the gift
// is back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "monetization/RB_FreeCurrency.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "play.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace game_test {
namespace {

constexpr int kRestSeconds = 15 * 60;

mb::GameObject* Gift() {
  RB_FreeCurrency* gift = mb::Engine::get().scenes().findObjectOfType<RB_FreeCurrency>(true);
  return gift ? &gift->gameObject() : nullptr;
}
mb::Text* Countdown() {
  for (mb::Text* t : mb::Engine::get().scenes().findObjectsOfType<mb::Text>(true))
    if (t->gameObject().name() == "Countdown") return t;
  return nullptr;
}

TEST(FreeCoinsPlayTest, TheGiftPaysAtOnceThenRestsAQuarterOfAnHourAcrossARestart) {
  mb::test::TempDir dir;
  mb::test::storeReturningPlayer(dir.path(), 10);
  mb::PrefStore::open(dir.path())->setFloat("TotalCurrencyKey", 0.f);
  int amount = 0;
  {
    Play play(dir.path());
    json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
    ASSERT_EQ(s["state"], "INITIAL_STATE");
    ASSERT_TRUE(s["freeCoins"].is_object());
    EXPECT_EQ(s["freeCoins"]["ready"], true);
    EXPECT_EQ(s["freeCoins"]["left"], 0);
    amount = s["freeCoins"]["amount"].get<int>();
    EXPECT_EQ(amount, std::max(100, s["price"].get<int>())) << "a unit's worth, at least 100";
    ASSERT_TRUE(Gift() && Gift()->activeInHierarchy());
    EXPECT_FALSE(Countdown()->gameObject().activeInHierarchy());

    s = play.run("click free-coins\nwait 0.5\nstate\n").at(0);
    EXPECT_FLOAT_EQ(s["coins"].get<float>(), static_cast<float>(amount));
    EXPECT_FLOAT_EQ(play.prefFloat("TotalCurrencyKey", -1.f), static_cast<float>(amount)) << "saved at once";
    EXPECT_EQ(s["freeCoins"]["ready"], false);
    EXPECT_GT(s["freeCoins"]["left"].get<int>(), kRestSeconds - 5);
    EXPECT_LE(s["freeCoins"]["left"].get<int>(), kRestSeconds);
    EXPECT_FALSE(Gift()->activeInHierarchy()) << "the countdown stands in its place";
    ASSERT_TRUE(Countdown()->gameObject().activeInHierarchy());
    EXPECT_TRUE(Countdown()->text == "15:00" || Countdown()->text == "14:59") << Countdown()->text;
    std::string error;
    EXPECT_FALSE(mb::CanvasSystem::of(mb::Engine::get()).clickButton("free-coins", error)) << "no second gift";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Timer_FreeCoins.txt"));
  }
  {
    // The game opened again ten minutes later: still resting, the gift still away.
    Play play(dir.path());
    json s = play.run("clock +600\nads unavailable\nwait 2.5\nstate\n").at(0);
    EXPECT_EQ(s["freeCoins"]["ready"], false);
    EXPECT_LE(s["freeCoins"]["left"].get<int>(), kRestSeconds - 600);
    EXPECT_GT(s["freeCoins"]["left"].get<int>(), kRestSeconds - 620);
    ASSERT_NE(Gift(), nullptr);
    EXPECT_FALSE(Gift()->activeInHierarchy()) << "the start of the scene does not bring it back";
    EXPECT_TRUE(Countdown()->gameObject().activeInHierarchy());

    // Once the rest is over the gift is back and pays again.
    s = play.run("clock +320\nwait 0.5\nstate\n").at(0);
    EXPECT_EQ(s["freeCoins"]["ready"], true);
    EXPECT_TRUE(Gift()->activeInHierarchy());
    const float before = s["coins"].get<float>();
    s = play.run("click free-coins\nwait 0.5\nstate\n").at(0);
    EXPECT_FLOAT_EQ(s["coins"].get<float>() - before, static_cast<float>(s["freeCoins"]["amount"].get<int>()));
    EXPECT_EQ(s["freeCoins"]["ready"], false);
  }
}

}  // namespace
}  // namespace game_test
