/*
 * Exercises a currency manager that keeps two amounts: a stored balance and a pending reward that
 * is not saved. Changes reach the amounts, and for the balance the preferences, at once, while the
 * texts count towards them over the following frames. Collecting pays the pending amount into the
 * balance, counts the chosen text down and may send coin objects from it to the balance text.
 * Tests prepare stored values or a sound manager first, then call make, act, and advance time to
 * compare texts with amounts.
 */
#include <gtest/gtest.h>

#include "economy/CurrencyManager.h"
#include "platform/storage.h"
#include "screens_fixture.h"
#include "settings/SoundManager.h"

namespace {

using mb::GameObject;

// A balance text at the top, a collection text lower down, two pending-reward texts.
class CurrencyTest : public mb::test::ScreensTest {
 protected:
  // Tests read the texts right after this returns, with no frame in between, so the manager must
  // have loaded the balance by then. A stored balance has to be written beforehand.
  CurrencyManager* make() {
    mb::SceneManager::BuildScope scope(scenes());
    panelObject = element("Balance");
    balance = placed("BalanceText", {0.1f, 0.95f})->addComponent<mb::Text>();
    collect = placed("CollectText", {0.5f, 0.3f})->addComponent<mb::Text>();
    GameObject* managerObject = element("CurrencyManager");
    manager = managerObject->addComponent<CurrencyManager>();
    manager->currencyDisplayerPannel = panelObject;
    manager->currencyText = balance;
    for (const char* name : {"Pending1", "Pending2"})
      manager->TMPCurrencyText.emplace_back(element(name)->addComponent<mb::Text>());
    return manager;
  }
  GameObject* placed(const std::string& name, glm::vec2 anchor) {
    GameObject* go = mb::ui::create(scenes(), name, canvas);
    go->getComponent<mb::RectTransform>()->anchorAt(anchor).setSize({200, 80});
    return go;
  }
  // The -1 default tells a missing key from a stored balance of zero.
  float stored() { return engine.prefs().getFloat("TotalCurrencyKey", -1.f); }
  std::string pending(size_t i) const { return manager->TMPCurrencyText[i]->text; }
  int coinsFlying() const {
    int n = 0;
    // Coins are direct children of the collection text. Those already marked for destruction are
    // skipped, so a landed coin is not counted as flying.
    for (mb::Transform* child : collect->transform().children())
      if (child->gameObject().name() == "CoinVisual" && !child->gameObject().destroyPending()) ++n;
    return n;
  }

  GameObject* panelObject = nullptr;
  mb::Text* balance = nullptr;
  mb::Text* collect = nullptr;
  CurrencyManager* manager = nullptr;
};

TEST_F(CurrencyTest, StartsFromTheStoredBalance) {
  make();
  EXPECT_EQ(CurrencyManager::Instance.get(), manager);
  EXPECT_FLOAT_EQ(manager->totalCurrency, 50.f) << "a new installation starts with currencyStart";
  EXPECT_EQ(balance->text, "50");
  EXPECT_FLOAT_EQ(manager->TMPCurrency, 0.f);
  EXPECT_EQ(pending(0), "0");
  EXPECT_EQ(pending(1), "0");

  scenes().destroy(&manager->gameObject());
  // The destruction takes effect over a frame, and the static instance must be clear before a
  // second manager is made.
  frames(1);
  EXPECT_EQ(CurrencyManager::Instance.get(), nullptr);
  engine.prefs().setFloat("TotalCurrencyKey", 1234.5f);
  make();
  EXPECT_FLOAT_EQ(manager->totalCurrency, 1234.5f);
  EXPECT_EQ(balance->text, "1.2k");
}

TEST_F(CurrencyTest, AddCurrencyStoresAtOnceWhileTheTextCountsUp) {
  make();
  manager->AddCurrency(100.f, 1.f);
  EXPECT_FLOAT_EQ(manager->totalCurrency, 150.f);
  EXPECT_FLOAT_EQ(stored(), 150.f) << "written before the display catches up";
  seconds(0.5);
  // stoi reads the leading whole number, which is enough to place the text strictly between the
  // old and new balance.
  const int shown = std::stoi(balance->text);
  EXPECT_GT(shown, 50);
  EXPECT_LT(shown, 150);
  seconds(0.6);
  EXPECT_EQ(balance->text, "150");

  // A second count-up over a running one ends on the balance too.
  manager->AddCurrency(1000.f, 1.f);
  seconds(0.3);
  // Starts 0.3 s into the one-second count-up. Both additions must count in full: 50 + 100 + 1000
  // + 10 = 1160.
  manager->AddCurrency(10.f, 0.5f);
  seconds(1.5);
  // The compact format cuts rather than rounds: 1160 is 1.16 thousand and shows as 1.1k.
  EXPECT_EQ(balance->text, "1.1k");
  EXPECT_FLOAT_EQ(stored(), 1160.f);
}

TEST_F(CurrencyTest, AddCurrencyWithoutTimeShowsAtOnceWithOneDecimal) {
  make();
  manager->AddCurrency(12.5f, 0.f);
  EXPECT_EQ(balance->text, "62.5") << "a fractional balance below 999 keeps one decimal";
  EXPECT_FLOAT_EQ(stored(), 62.5f);
  manager->AddCurrency(937.f, 0.f);
  // 62.5 + 937 = 999.5 is past 999, so it switches to thousands, and 0.9995 is cut to 0.9.
  EXPECT_EQ(balance->text, "0.9k");
}

TEST_F(CurrencyTest, RemoveCurrencyTakesAtMostTheBalance) {
  make();
  // Half a coin more than the balance is refused outright, with no partial payment.
  EXPECT_FALSE(manager->RemoveCurrency(50.5f));
  EXPECT_FLOAT_EQ(manager->totalCurrency, 50.f);
  EXPECT_EQ(balance->text, "50");
  EXPECT_FALSE(engine.prefs().hasKey("TotalCurrencyKey")) << "nothing written on a refusal";

  EXPECT_TRUE(manager->RemoveCurrency(20.f));
  EXPECT_FLOAT_EQ(stored(), 30.f);
  // Taking exactly what is left is allowed and brings the balance to zero.
  EXPECT_TRUE(manager->RemoveCurrency(30.f));
  EXPECT_FLOAT_EQ(manager->totalCurrency, 0.f);
  EXPECT_FLOAT_EQ(stored(), 0.f);
  EXPECT_EQ(balance->text, "0");
}

TEST_F(CurrencyTest, EmptyCurrencyAndTheBalancePanel) {
  make();
  manager->EmptyCurrency();
  EXPECT_FLOAT_EQ(stored(), 0.f);
  EXPECT_EQ(balance->text, "0");
  manager->HideCurrencyDisplayer();
  EXPECT_FALSE(panelObject->activeSelf());
  manager->ShowCurrencyDisplayer();
  EXPECT_TRUE(panelObject->activeSelf());
}

TEST_F(CurrencyTest, PendingRewardTextsFollowTheAmount) {
  make();
  manager->AddTMPCurrency(12.f);
  EXPECT_EQ(pending(0), "12");
  EXPECT_EQ(pending(1), "12");
  manager->AddTMPCurrency(8.f, 0.5f);
  // The amount is 12 + 8 at once, while the texts take half a second to get there.
  EXPECT_FLOAT_EQ(manager->TMPCurrency, 20.f);
  seconds(0.6);
  EXPECT_EQ(pending(0), "20");
  manager->SetTMPCurrency(1999.f);
  // Setting replaces the 20 instead of adding to it. 1999 is cut to whole thousands, so it reads
  // 1k and not 2k.
  EXPECT_EQ(pending(1), "1k") << "compact integer format";
  EXPECT_FALSE(engine.prefs().hasKey("TotalCurrencyKey")) << "the pending reward is never stored";
}

TEST_F(CurrencyTest, MultiplicateTMPCurrencyCountsUpToTheProduct) {
  make();
  manager->SetTMPCurrency(30.f);
  manager->AddTMPCurrency(10.f, 5.f);  // a slow count-up the multiplier stops
  manager->MultiplicateTMPCurrency(3.f);
  // The product uses the true amount, (30 + 10) × 3, not the lower number the slow count-up is
  // still showing.
  EXPECT_FLOAT_EQ(manager->TMPCurrency, 120.f);
  seconds(0.25);
  const int midway = std::stoi(pending(0));
  EXPECT_GT(midway, 30);
  EXPECT_LT(midway, 120);
  seconds(0.35);
  EXPECT_EQ(pending(0), "120");
  // Outlasts the five-second count-up that was stopped. Had it kept running, it would have ended
  // by writing 40 over the 120.
  seconds(5.0);
  EXPECT_EQ(pending(1), "120");
}

TEST_F(CurrencyTest, SwitchTMPtoTotalCurrencyPaysThePendingReward) {
  make();
  manager->SetTMPCurrency(25.f);
  manager->SwitchTMPtoTotalCurrency(0.5f, nullptr);
  EXPECT_FLOAT_EQ(stored(), 75.f);
  seconds(0.6);
  EXPECT_EQ(balance->text, "75");
  // Paying out leaves the pending text alone, so the reward stays readable.
  EXPECT_EQ(pending(0), "25");
}

TEST_F(CurrencyTest, CollectingNothingLaunchesNoCoins) {
  make();
  manager->CollectFromSpecialText(collect, 0.5f);
  EXPECT_EQ(collect->text, "0");
  EXPECT_EQ(manager->textChoosen.get(), collect);
  // Checked on every frame, since a coin could appear and land between two widely spaced checks.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    EXPECT_EQ(coinsFlying(), 0);
  }
  EXPECT_FLOAT_EQ(manager->totalCurrency, 50.f);
  EXPECT_EQ(balance->text, "50");
}

TEST_F(CurrencyTest, CollectingAFewCoinsShowsNoFlight) {
  make();
  // Exactly the largest amount that still flies no coins.
  manager->SetTMPCurrency(20.f);
  manager->CollectFromSpecialText(collect, 0.5f);
  int most = 0;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    most = std::max(most, coinsFlying());
  }
  EXPECT_EQ(most, 0) << "20 coins or fewer fly nothing";
  EXPECT_FLOAT_EQ(manager->totalCurrency, 70.f);
}

TEST_F(CurrencyTest, CollectingFliesCoinsToTheBalance) {
  make();
  manager->SetTMPCurrency(100.f);
  manager->CollectFromSpecialText(collect, 0.5f);
  EXPECT_EQ(collect->text, "100");
  // The whole reward is stored when collecting begins, so the flight is display only.
  EXPECT_FLOAT_EQ(stored(), 150.f);
  int most = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    most = std::max(most, coinsFlying());
  }
  EXPECT_GT(most, 10) << "one coin per frame of the count-down";
  EXPECT_EQ(collect->text, "0");
  EXPECT_FLOAT_EQ(manager->TMPCurrency, 100.f) << "the pending reward itself is not reduced";
  seconds(1.0);
  EXPECT_EQ(coinsFlying(), 0) << "every coin lands and goes";
  EXPECT_EQ(balance->text, "150");
}

TEST_F(CurrencyTest, AFlyingCoinEndsOnTheBalanceText) {
  make();
  manager->SetTMPCurrency(50.f);
  // A very short count-down, so that coins are already in the air after two frames.
  manager->CollectFromSpecialText(collect, 0.05f);
  frames(2);
  mb::Transform* coin = nullptr;
  for (mb::Transform* child : collect->transform().children())
    if (child->gameObject().name() == "CoinVisual") coin = child;
  ASSERT_NE(coin, nullptr);
  // The reference turns false once the object is destroyed, while the raw pointer would be left
  // dangling.
  mb::Ref<mb::Transform> flying(coin);
  auto centre = [](mb::Transform* t) {
    return t->gameObject().getComponent<mb::RectTransform>()->screenRect().center();
  };
  // Screen rectangles come from the layout pass, so it is run by hand before positions are read.
  mb::CanvasSystem::of(engine).layout();
  const glm::vec2 target = centre(&balance->transform());
  const float start = glm::distance(centre(coin), target);
  float closest = start;
  for (int i = 0; i < 120 && flying; ++i) {
    frames(1);
    // The coin may land during this very frame, so it is checked again before its position is
    // read.
    if (!flying) break;
    mb::CanvasSystem::of(engine).layout();
    closest = std::min(closest, glm::distance(centre(coin), target));
  }
  EXPECT_FALSE(flying) << "landed and destroyed";
  // Makes sure the flight covers a real distance before the closest approach is compared with it.
  EXPECT_GT(start, 300.f);
  EXPECT_LT(closest, 0.1f * start) << "it flies onto the balance text";
}

}  // namespace

namespace {

class CurrencySoundTest : public CurrencyTest {};

TEST_F(CurrencySoundTest, TheCountUpTicksOncePerWholeCoin) {
  // Created before the manager, so that it is there for the first sound request.
  SoundManager* sound = scenes().create("SoundManager")->addComponent<SoundManager>();
  make();
  manager->AddCurrency(0.5f, 0.f);
  EXPECT_EQ(sound->lastSound(), "") << "50 → 50.5 passes no whole coin";
  manager->AddCurrency(0.5f, 0.f);
  EXPECT_EQ(sound->lastSound(), "PickUpCoin") << "50.5 → 51 reaches one";

  manager->audioS = manager->gameObject().addComponent<mb::AudioSource>();
  manager->SetTMPCurrency(5.f);
  manager->CollectFromSpecialText(collect, 0.f);
  // The balance goes from 51 to 56 and passes whole coins, so the tick is the last sound heard.
  EXPECT_EQ(sound->lastSound(), "PickUpCoin") << "the collection sound, then the count-up's tick";
  manager->SetTMPCurrency(0.f);
  manager->CollectFromSpecialText(collect, 0.f);
  // With nothing pending no whole coin is passed, so no tick follows and the collection sound
  // stays the last one.
  EXPECT_EQ(sound->lastSound(), "LaunchCollectCoin");
}

}  // namespace
