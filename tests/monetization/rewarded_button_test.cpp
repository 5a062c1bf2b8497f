// The base rewarded button and the monetization manager: the registry, the first manager
// surviving scene loads while later copies remove themselves, the start pass and its switch,
// and the three ways a button is shown and hidden; the two direct buttons with no reward
// logic of their own beyond coins and a log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/CurrencyManager.h"
#include "monetization/MonetizationManager.h"
#include "monetization/RB_FreeCurrency.h"
#include "monetization/RB_RewardMultiplier.h"
#include "monetization/RewardedButton.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

// Counts how often it was shown, to see the start pass at work.
class CountingButton : public RewardedButton {
 public:
  int shown = 0;
  void EnableButton() override {
    ++shown;
    // The base call keeps the button really being shown; without it the count would rise while the
    // button stayed as it was.
    RewardedButton::EnableButton();
  }
};

class RewardedButtonTest : public mb::test::EngineTest {
 protected:
  void TearDown() override {
    // The manager outlives scene loads: leave none behind for the next test.
    if (MonetizationManager* m = MonetizationManager::Instance.get()) scenes().destroy(&m->gameObject());
    frames(1);
    // The coin tests set this static by hand, so it is cleared by hand too. The test that expects
    // no coin manager relies on starting with null here.
    CurrencyManager::Instance = nullptr;
  }

  // The switch is set before any frame runs, so the start pass in the following frames already
  // sees the wanted value.
  MonetizationManager* manager(bool enabled) {
    MonetizationManager* m = scenes().create("MonetizationManager")->addComponent<MonetizationManager>();
    m->EnableMonetisation = enabled;
    return m;
  }
  // Adds the mb::Button before T, so the clickable face is already on the object when the rewarded
  // component arrives.
  template <class T = RewardedButton>
  T* button(const std::string& name, mb::GameObject* parent = nullptr) {
    mb::GameObject* go = mb::ui::create(scenes(), name, parent);
    go->addComponent<mb::Button>();
    return go->addComponent<T>();
  }
  // Compares the pointers the entries hold, so an entry whose button has been destroyed does not
  // match a live one.
  static bool registered(const RewardedButton* b) {
    const auto& list = MonetizationManager::rewardedButtons;
    return std::any_of(list.begin(), list.end(),
                       [&](const mb::Ref<RewardedButton>& r) { return r.get() == b; });
  }
  // Goes through the canvas system by object name, as a real press would. Only success or failure
  // is returned and the error text is dropped, so names must be unique among the live buttons.
  bool click(std::string_view name) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(name, error);
  }
};

TEST_F(RewardedButtonTest, ButtonsRegisterWithTheManagerOnceAndLeaveItWhenDestroyed) {
  manager(true);
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  RewardedButton* a = button("a", canvas);
  RewardedButton* b = button("b", canvas);
  frames(2);
  EXPECT_TRUE(a->inited);
  EXPECT_TRUE(registered(a));
  EXPECT_TRUE(registered(b));
  a->Initialize();  // again: still one entry
  // Counts entries instead of calling registered(), which would also be true if the second
  // Initialize had added a duplicate.
  EXPECT_EQ(
      std::count_if(MonetizationManager::rewardedButtons.begin(), MonetizationManager::rewardedButtons.end(),
                    [&](const mb::Ref<RewardedButton>& r) { return r.get() == a; }),
      1);
  scenes().destroy(&a->gameObject());
  frames(1);
  // A size of one, with b still found, shows that a's entry was removed and not merely left behind
  // empty.
  EXPECT_EQ(MonetizationManager::rewardedButtons.size(), 1u);
  EXPECT_TRUE(registered(b));
}

TEST_F(RewardedButtonTest, WithoutAManagerAButtonKeepsItsAuthoredStateAndIsNotRegistered) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  mb::GameObject* target = mb::ui::create(scenes(), "target", canvas);
  // The target starts hidden, so a show pass reaching the button would turn it on. Its staying off
  // proves that none ran.
  target->setActive(false);
  RewardedButton* b = button("b", canvas);
  b->parentActivation = true;
  b->objToActivate = target;
  frames(2);
  EXPECT_FALSE(registered(b));
  EXPECT_FALSE(target->activeSelf()) << "nobody shows it";
  // A click still runs the base reward, which keeps the button shown.
  ASSERT_TRUE(click("b"));
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(RewardedButtonTest, TheStartPassRunsOnlyWhenMonetisationIsEnabled) {
  // Index 0 holds the count from the run with the switch off, index 1 the count with it on.
  int shownWith[2] = {0, 0};
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    MonetizationManager* m = manager(enabled);
    mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
    CountingButton* b = button<CountingButton>("b", canvas);
    frames(2);
    EXPECT_TRUE(registered(b));
    EXPECT_EQ(m->isMonetizationEnabled(), enabled);
    shownWith[enabled ? 1 : 0] = b->shown;
    // The manager has to go before the next round, since it outlives scenes and the second one
    // would remove itself as a copy.
    scenes().destroy(&m->gameObject());
    scenes().destroy(canvas);
    frames(1);
    EXPECT_FALSE(MonetizationManager::Instance);
    EXPECT_TRUE(MonetizationManager::rewardedButtons.empty()) << "the registry goes with its manager";
  }
  // Comparing the two runs cancels out the times a button is shown for reasons other than the
  // start pass, so the test does not depend on how many those are.
  EXPECT_EQ(shownWith[1], shownWith[0] + 1)
      << "the enabled manager's start pass shows every registered button once more";
}

TEST_F(RewardedButtonTest, TheFirstManagerSurvivesLoadsAndACopyDestroysItselfKeepingTheNewScenesButtons) {
  // One scene holding a manager and a button, loaded twice.
  scenes().registerScene("Shop", [](mb::SceneManager& s) {
    MonetizationManager* m = s.create("MonetizationManager")->addComponent<MonetizationManager>();
    m->EnableMonetisation = true;
    mb::GameObject* canvas = mb::ui::createCanvas(s, "Canvas");
    mb::GameObject* go = mb::ui::create(s, "gift", canvas);
    go->addComponent<mb::Button>();
    go->addComponent<RewardedButton>();
  });
  ASSERT_TRUE(scenes().loadSceneNow("Shop"));
  frames(2);
  // Held as a Ref, like oldButton below, because a Ref turns false once its object is destroyed,
  // where a raw pointer would dangle after the second load.
  mb::Ref<MonetizationManager> first = MonetizationManager::Instance;
  ASSERT_TRUE(first);
  ASSERT_EQ(MonetizationManager::rewardedButtons.size(), 1u);
  mb::Ref<RewardedButton> oldButton = MonetizationManager::rewardedButtons.front();

  // The second load creates another manager along with a new button. That button must end up
  // registered with the surviving manager, although the manager from its own scene goes away.
  ASSERT_TRUE(scenes().loadSceneNow("Shop"));
  frames(2);
  EXPECT_EQ(MonetizationManager::Instance.get(), first.get()) << "the first manager lives on";
  EXPECT_EQ(scenes().findObjectsOfType<MonetizationManager>(true).size(), 1u) << "the copy is gone";
  EXPECT_FALSE(oldButton) << "the old scene's button went with its scene";
  // Still one entry: the old button has left and the new one has joined. Two would mean a stale
  // entry, none that the copy took the new button with it.
  ASSERT_EQ(MonetizationManager::rewardedButtons.size(), 1u);
  RewardedButton* now = MonetizationManager::rewardedButtons.front().get();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->gameObject().name(), "gift");
  EXPECT_TRUE(now->inited);
}

TEST_F(RewardedButtonTest, EachShowModeShowsAndHidesItsOwnThing) {
  manager(true);
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  mb::GameObject* target = mb::ui::create(scenes(), "target", canvas);
  struct Mode {
    const char* name;
    bool interactableOff;
    bool parentActivation;
    bool withTarget;
  };
  const Mode modes[] = {
      {"activation", false, false, false},
      {"interactable", true, false, false},
      {"parent", false, true, true},
      {"parent without a target", false, true, false},
      {"interactable wins over parent", true, true, true},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    // The target is shared by all modes, so each one starts with it shown, whatever the mode
    // before did.
    target->setActive(true);
    RewardedButton* b = button(std::string("b-") + m.name, canvas);
    b->SetInteractableOFF = m.interactableOff;
    b->parentActivation = m.parentActivation;
    if (m.withTarget) b->objToActivate = target;
    frames(1);
    mb::Button* face = b->button();
    ASSERT_NE(face, nullptr);
    // Off comes first, so the on step has something to undo; starting with on would prove nothing
    // for a button that is already shown.
    for (const bool on : {false, true}) {
      SCOPED_TRACE(on);
      b->SetStatus(on);
      const bool ownActive = b->gameObject().activeSelf();
      // The branches follow the order of precedence. In the last mode both flags are set and a
      // target is given, yet only the face changes and the target stays active.
      if (m.interactableOff) {
        EXPECT_EQ(face->interactable(), on);
        EXPECT_TRUE(ownActive);
        EXPECT_TRUE(target->activeSelf());
      } else if (m.parentActivation) {
        EXPECT_TRUE(ownActive);
        EXPECT_TRUE(face->interactable());
        // With a target it follows the status. Without one the shared object is never assigned to
        // the button, so it stays active: for off, "parent" expects false and "parent without a
        // target" expects true.
        EXPECT_EQ(target->activeSelf(), m.withTarget ? on : true);
      } else {
        EXPECT_EQ(ownActive, on);
        EXPECT_TRUE(target->activeSelf());
      }
    }
    // Hidden, then enabled again (its object coming back shows it through UpdateStatus).
    b->DisableButton();
    // Needed for the plain activation mode, where hiding switched off the button's own object; in
    // the other modes it is already active.
    b->gameObject().setActive(true);
    b->UpdateStatus();
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_TRUE(face->interactable());
    EXPECT_TRUE(target->activeSelf());
    scenes().destroy(&b->gameObject());
    frames(1);
  }
}

TEST_F(RewardedButtonTest, FreeCoinsGiveTheirAmountAtOnceShowItAndStayShown) {
  manager(true);
  CurrencyManager* coins = scenes().create("CurrencyManager")->addComponent<CurrencyManager>();
  CurrencyManager::Instance = coins;
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  struct Case {
    int amount;
    float gained;
    const char* text;
    int errors;
  };
  // Zero and negative amounts give nothing and log one error each, but the label is still written.
  // The plus sign is simply put in front, so -5 reads "+-5".
  const Case cases[] = {
      {100, 100.f, "+100", 0}, {250, 250.f, "+250", 0}, {0, 0.f, "+0", 1}, {-5, 0.f, "+-5", 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    logs.clear();
    // Earlier gifts stay shown on the same canvas and clicks go by name, so each case needs a name
    // of its own.
    const std::string name = "gift" + std::to_string(n++);
    mb::GameObject* go = mb::ui::create(scenes(), name, canvas);
    go->addComponent<mb::Button>();
    mb::Text* label = mb::ui::create(scenes(), "Amount", go)->addComponent<mb::Text>();
    RB_FreeCurrency* gift = go->addComponent<RB_FreeCurrency>();
    // Amount and label are set before the first frame, because the label text is written when the
    // component starts.
    gift->CoinRewardAmount = c.amount;
    gift->RewardAmountDisplayer = label;
    frames(1);
    EXPECT_EQ(label->text, c.text) << "written when the scene starts";
    // The total carries over from case to case, so the gain is measured as a difference: after the
    // gift of 100, the next case must add 250 to it.
    const float before = coins->totalCurrency;
    ASSERT_TRUE(click(name));
    EXPECT_FLOAT_EQ(coins->totalCurrency - before, c.gained) << "at once, no count-up";
    EXPECT_TRUE(go->activeSelf()) << "the button stays shown";
    EXPECT_EQ(logs.count(mb::LogLevel::Error, "Free coins not given"), c.errors);
  }
  // The default is the hundred coins a gift starts with.
  EXPECT_EQ(RB_FreeCurrency().CoinRewardAmount, 100);
}

// The amount is left at its default of 100, which is valid, so the missing coin manager is the
// only reason for the error.
TEST_F(RewardedButtonTest, FreeCoinsWithoutACoinManagerSayWhyAndGiveNothing) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  button<RB_FreeCurrency>("gift", canvas);
  frames(1);
  ASSERT_TRUE(click("gift"));
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Free coins not given: no coin manager"), 1);
}

TEST_F(RewardedButtonTest, TheRewardMultiplierOnlySaysItHasNoRewardYet) {
  manager(true);
  CurrencyManager* coins = scenes().create("CurrencyManager")->addComponent<CurrencyManager>();
  CurrencyManager::Instance = coins;
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  RB_RewardMultiplier* b = button<RB_RewardMultiplier>("multiplier", canvas);
  frames(1);
  b->DisableButton();
  b->gameObject().setActive(true);
  const float before = coins->totalCurrency;
  // Two clicks must give two log lines, which shows that the first one neither hid the button nor
  // used it up.
  ASSERT_TRUE(click("multiplier"));
  ASSERT_TRUE(click("multiplier"));
  EXPECT_EQ(logs.count("CODE YOUR OWN BEHAVIOUR HERE"), 2);
  EXPECT_FLOAT_EQ(coins->totalCurrency, before);
  EXPECT_TRUE(b->gameObject().activeSelf());
}

}  // namespace
