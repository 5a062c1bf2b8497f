// The settings (a pause while open), the menu's show and hide, its normal and endless pages,
// the access buttons and the notification request.
#include "economy/Timer.h"
#include "flow/LevelManager_IDLE.h"
#include "hero/HeroUpgradeUI.h"
#include "menu_fixture.h"
#include "platform/haptics.h"
#include "platform/sprite_atlas.h"
#include "screens/RoadMapInWorld.h"
#include "screens/SettingToggle.h"
#include "settings/UserConfig.h"

namespace menu_test {
namespace {

using mb::AdAvailability;

using SettingsTest = MenuTest;

TEST_F(SettingsTest, OpenSettingsPauseTheGameAndClosingThemResumesIt) {
  only(menu);
  ads().OpenPushView();
  ASSERT_TRUE(click("settings"));
  EXPECT_TRUE(shown(menu->settingPanel));
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.f);
  EXPECT_FALSE(ads().pushViewOpen);
  // The time scale is 0 here, so the pop-in must run on unscaled time. On scaled time the window
  // would stay at its starting size for as long as the settings are open.
  seconds(0.3);
  EXPECT_EQ(menu->settingPanel->transform().find("Window")->localScale(), glm::vec3(1.f))
      << "the panel pops in although the game is paused";
  ASSERT_TRUE(click("settings-close"));
  EXPECT_FALSE(shown(menu->settingPanel));
  // The scale has to return to 1 on closing, or the whole game would stay frozen behind a closed
  // panel.
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_TRUE(ads().pushViewOpen);
}

TEST_F(SettingsTest, TheFeedbackButtonIsOfferedOnVivoOnly) {
  only(menu);
  for (const char* channel : {"vivo", "oppo", "official", ""}) {
    SCOPED_TRACE(channel);
    // The channel is set before the settings open, since that is when the button is decided. They
    // are closed at the end of each pass because opening them while they are open counts as no
    // change.
    GlobalDate::channel = channel;
    menu->DisplaySetting(true);
    EXPECT_EQ(shown(menu->btnUserFeedback), GlobalDate::channel == "vivo");
    menu->DisplaySetting(false);
  }
}

TEST_F(SettingsTest, OpeningTheSettingsClosesTheHeroUpgradeScreen) {
  mb::GameObject* upgrade = mb::ui::create(scenes(), "HeroUpgrade", canvas);
  upgrade->setActive(false);
  // The screen is wired into the menu by hand; both the upgrade button and DisplaySetting reach it
  // through this member.
  menu->panelUpgrade = upgrade->addComponent<HeroUpgradeUI>();
  only(menu);
  // A click that finds no usable button returns false, which is how the locked state is checked
  // here.
  ASSERT_TRUE(click("upgrade-hero") == false) << "locked below its level";
  menu->DisplayUpgradeHeroButton(true);
  ASSERT_TRUE(click("upgrade-hero"));
  EXPECT_TRUE(upgrade->activeSelf());
  menu->DisplaySetting(true);
  EXPECT_FALSE(upgrade->activeSelf());
  // The settings are closed again because leaving them open would leave the time scale at 0.
  menu->DisplaySetting(false);
}

TEST_F(SettingsTest, TogglesWriteThePlayersSettingsAtOnce) {
  only(menu);
  menu->DisplaySetting(true);
  // One row for each switch: the button's name, the preference it writes and the UserConfig
  // function that reads it back. The getters take no arguments, so plain function pointers are
  // enough.
  struct Case {
    const char* button;
    const char* key;
    bool (*read)();
  };
  for (const Case& c : {Case{"toggle-sound", UserConfig::Key_SoundFX, UserConfig::SoundFX},
                        Case{"toggle-music", UserConfig::Key_AmbiantSound, UserConfig::AmbiantSound},
                        Case{"toggle-vibration", UserConfig::Key_Vibration, UserConfig::Vibration}}) {
    SCOPED_TRACE(c.button);
    // The later checks flip the switch once to off and once to on, so they only make sense from a
    // switch that starts on.
    ASSERT_TRUE(c.read()) << "on by default";
    mb::GameObject* go = nullptr;
    for (mb::Button* b : scenes().findObjectsOfType<mb::Button>())
      if (b->gameObject().name() == c.button) go = &b->gameObject();
    ASSERT_TRUE(go);
    // The sprite sits on a child called ButtonImage, not on the button itself, so renaming that
    // child breaks this look-up.
    const mb::UiImage* image = go->transform().find("ButtonImage")->gameObject().getComponent<mb::UiImage>();
    // Reads the sprite afresh at each call, because a toggle swaps the sprite and not the image.
    // Inside this loop the name hides the fixture's own shown().
    auto shown = [&] { return image->sprite ? image->sprite->name : std::string(); };
    EXPECT_EQ(shown(), "toggle_on");
    ASSERT_TRUE(click(c.button));
    // The fallback of -1 tells a key that was never written from a saved 0, so the check proves
    // that the press stored the value.
    EXPECT_EQ(mb::PlayerPrefs::GetInt(c.key, -1), 0);
    EXPECT_EQ(shown(), "toggle_off");
    ASSERT_TRUE(click(c.button));
    EXPECT_EQ(mb::PlayerPrefs::GetInt(c.key, -1), 1);
    EXPECT_EQ(shown(), "toggle_on");
  }
  // The haptics switch is global state, so it is left on for whatever runs next.
  mb::haptics::setEnabled(true);
}

TEST_F(SettingsTest, AToggleMissingItsImageSavesTheSwitchAndSaysWhichToggle) {
  bool on = true;
  // The toggle is built on its own with everything set but its image. Its two functions work on
  // the local flag above, so the test sees the write without touching the preferences.
  SettingToggle* toggle = scenes().create("Loose")->addComponent<SettingToggle>();
  toggle->toggleName = "ToggleVibration";
  toggle->read = [&] { return on; };
  toggle->write = [&](bool value) { on = value; };
  toggle->ON = mb::SpriteAtlas::interfaceAtlas().find("toggle_on");
  toggle->OFF = mb::SpriteAtlas::interfaceAtlas().find("toggle_off");
  // The toggle writes the opposite of what it reads, true to false here, even though it has no
  // image to redraw. The error carries toggleName, so the log tells which toggle is incomplete.
  toggle->Toggle();
  EXPECT_FALSE(on);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "ToggleVibration : One or more public references aren't set. "), 1);
}

TEST_F(SettingsTest, ThePagesOfThePublisherAreAskedFor) {
  only(menu);
  menu->DisplaySetting(true);
  // The publisher's pages are not really opened in the tests; each request leaves one log line,
  // and that line is what gets counted.
  ASSERT_TRUE(click("privacy"));
  ASSERT_TRUE(click("agreement"));
  EXPECT_EQ(logs.count("test:privacy"), 1);
  EXPECT_EQ(logs.count("test:agreement"), 1);
  menu->DisplaySetting(false);
}

using PagesTest = MenuTest;

TEST_F(PagesTest, ShowingTheMenuMarksTheHomeScreenOpensThePushViewAndTheRoadMap) {
  // Hiding first makes the show below a real change, and checks that the road map and the best
  // score go away with the menu.
  menu->HideInstantly();
  EXPECT_FALSE(shown(menu->roadMap));
  EXPECT_FALSE(shown(menu->CounterBestScoreEndLess));
  menu->ShowInstantly();
  EXPECT_EQ(GlobalDate::gameState, GlobalDate::GameState::HOME);
  EXPECT_TRUE(ads().pushViewOpen);
  EXPECT_TRUE(GlobalDate::isOpenBanner) << "an instant show also asks for the banner";
  EXPECT_TRUE(menu->roadMap->gameObject().activeSelf());

  // Both values are put to something else, so the checks after the timed Show prove what it sets
  // and what it leaves alone: the state returns to HOME, the banner flag stays false.
  GlobalDate::isOpenBanner = false;
  GlobalDate::gameState = GlobalDate::GameState::FIGHT;
  // The endless page is chosen before the menu hides. Show has to remember it and must not bring
  // back the road map, which belongs to the normal page.
  menu->DisplayEndless();
  menu->Hide(0.25f);
  menu->Show(0.25f);
  // No time has passed since Show, so the state must change at the call and not at the end of the
  // 0.25-second fade.
  EXPECT_EQ(GlobalDate::gameState, GlobalDate::GameState::HOME);
  EXPECT_FALSE(GlobalDate::isOpenBanner);
  EXPECT_FALSE(menu->roadMap->gameObject().activeSelf()) << "the endless page keeps its best score instead";
}

TEST_F(PagesTest, TheEndlessPageSwapsTheRoadMapForTheBestScoreAndOffersTheAdWhenReady) {
  only(menu);
  LevelManager_IDLE* levels = scenes().create("Levels")->addComponent<LevelManager_IDLE>();
  levels->BestScoreEndless = 57;
  Timer* cooldown = scenes().create("Cooldown")->addComponent<Timer>();
  cooldown->timerNext.timerName = "Endless";
  // The menu finds this timer through the level manager, and whether it is running decides if
  // there is a wait that an ad could skip.
  levels->timerEndLess = cooldown;
  LevelManager::Instance = levels;
  // Two passes over the same menu, so the second also checks that the ad button from the first is
  // hidden again. Inside the loop the variable hides the fixture's ads().
  for (AdAvailability ads : {AdAvailability::Ready, AdAvailability::Unavailable}) {
    SCOPED_TRACE(std::string(mb::AdService::availabilityName(ads)));
    setAds(ads);
    // The skip is offered only while there is a wait to skip.
    cooldown->StopChrono();
    // The first call has a stopped timer and must hide the ad button even when an ad is ready. The
    // page is then displayed a second time, because the button is decided in this call.
    menu->DisplayEndless();
    EXPECT_FALSE(shown(menu->obj_adEndLess));
    cooldown->StartChrono();
    menu->DisplayEndless();
    EXPECT_TRUE(menu->endLessDisplay);
    EXPECT_TRUE(shown(menu->CounterBestScoreEndLess));
    EXPECT_EQ(menu->textBestScoreEndless->text, "最高纪录：57");
    EXPECT_FALSE(shown(menu->roadMap));
    EXPECT_TRUE(shown(menu->ENDLESS_SubPanel));
    EXPECT_FALSE(shown(menu->NORMAL_SubPanel));
    // The timer is running now, so ad availability alone decides: shown in the Ready pass, hidden
    // in the Unavailable one.
    EXPECT_EQ(shown(menu->obj_adEndLess), ads == AdAvailability::Ready);
    // The start button belongs to the hidden normal panel, so the click must fail. Otherwise a
    // normal level could be started from the endless page.
    EXPECT_FALSE(click("start"));
    EXPECT_TRUE(mb::CanvasSystem::of(engine).findButton("endless"));

    menu->BackToNormalAfterEndless();
    EXPECT_FALSE(menu->endLessDisplay);
    EXPECT_FALSE(shown(menu->CounterBestScoreEndLess));
    EXPECT_TRUE(shown(menu->roadMap));
    EXPECT_TRUE(shown(menu->NORMAL_SubPanel));
    EXPECT_FALSE(shown(menu->ENDLESS_SubPanel));
    EXPECT_FALSE(mb::CanvasSystem::of(engine).findButton("endless"));
    EXPECT_TRUE(mb::CanvasSystem::of(engine).findButton("start"));
  }
  // This fixture is the plain MenuTest, so the static is cleared here by hand before the scene
  // that owns the manager goes away.
  LevelManager::Instance = nullptr;
}

TEST_F(PagesTest, TheEndlessTabIsLockedWithItsLevelUntilOpenedAndThenSwitchesThePage) {
  only(menu);
  menu->textUnlockEndless->setText("第 8 关");  // as the game controller writes it
  EXPECT_TRUE(shown(menu->endlessLockedForm));
  EXPECT_FALSE(shown(menu->endlessOpenForm));
  // The locked tab takes no press, and the page must not have changed behind it.
  EXPECT_FALSE(click("mode-endless"));
  EXPECT_FALSE(menu->endLessDisplay);
  // Unlocking swaps the two forms of the tab: exactly one of them is visible at a time, and only
  // the open one leads to the endless page.
  menu->DisplayEndLessButton(true);
  EXPECT_FALSE(shown(menu->endlessLockedForm));
  EXPECT_TRUE(shown(menu->endlessOpenForm));
  ASSERT_TRUE(click("mode-endless"));
  EXPECT_TRUE(menu->endLessDisplay);
  ASSERT_TRUE(click("mode-normal"));
  EXPECT_FALSE(menu->endLessDisplay);
}

TEST_F(PagesTest, TheTopInfoFollowsTheHeroUpgradeScreenAndThePage) {
  struct Case {
    bool endless, display, road, counter;
  };
  // The columns are endless page, display, road map expected, counter expected. The second row
  // chooses the endless page, shows the info and expects the counter alone; with display off both
  // are hidden on either page.
  for (const Case& c : {Case{false, true, true, false}, Case{true, true, false, true},
                        Case{false, false, false, false}, Case{true, false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.endless) + std::to_string(c.display));
    if (c.endless)
      menu->DisplayEndless();
    else
      menu->BackToNormalAfterEndless();
    // Hides the info first, so a row that shows it must bring back the right one of the two and
    // cannot pass on what was already visible.
    menu->DisplayTopInfo(false);
    menu->DisplayTopInfo(c.display);
    EXPECT_EQ(menu->roadMap->gameObject().activeSelf(), c.road);
    EXPECT_EQ(menu->CounterBestScoreEndLess->activeSelf(), c.counter);
  }
}

TEST_F(PagesTest, TheUpgradeDotShowsOnlyForAffordableUpgrades) {
  // The zero after 3 checks that the dot goes out again, and a negative count is treated like
  // none.
  for (int count : {0, 1, 3, 0, -1}) {
    menu->DisplayNotifUpgradeHero(count);
    EXPECT_EQ(menu->notif_UpgradeHero->activeSelf(), count > 0) << count;
  }
  for (bool unlocked : {false, true}) {
    menu->DisplayUpgradeHeroButton(unlocked);
    menu->DisplayNotifUpgradeHero(2);
    // Checks the hierarchy and not the dot alone: a count of 2 switches the dot itself on in both
    // passes, and it is the locked button above it that keeps it from being seen.
    EXPECT_EQ(menu->notif_UpgradeHero->activeInHierarchy(), unlocked) << "a locked button shows no dot";
  }
}

TEST_F(PagesTest, OffTheIPhoneTheNotificationRequestOnlyLogs) {
  menu->DisplayNotificationAskPanel(true);
  EXPECT_FALSE(menu->notificationPanel->activeSelf());
  EXPECT_EQ(logs.count("Need to do notification for Android"), 1);
  // The panel is switched on by hand because the request above does not show it on this platform,
  // and the buttons cannot be pressed while it is hidden.
  menu->notificationPanel->setActive(true);  // shown on a phone
  ASSERT_TRUE(click("notif-accept"));
  EXPECT_FALSE(menu->notificationPanel->activeSelf());
  menu->notificationPanel->setActive(true);
  ASSERT_TRUE(click("notif-refuse"));
  EXPECT_FALSE(menu->notificationPanel->activeSelf());
  // One line each from the request, the accept and the refuse makes three, so both answers log as
  // well as close the panel.
  EXPECT_EQ(logs.count("Need to do notification for Android"), 3);
}

TEST_F(PagesTest, TheRoadMapHasADotPerLevelWithTheCurrentOnePickedOut) {
  // Saved before the manager is created, which reads it on start. The labels below are built on
  // this level.
  mb::PlayerPrefs::SetInt(LevelManager::Key_CurrentLevel, 13);
  LevelManager* levels = scenes().create("Levels")->addComponent<LevelManager>();
  ASSERT_EQ(levels->CurrentLevelIndex, 13);
  WorldScript world;
  world.icone = "bomb";
  world.countWaveWorld = 10;
  RoadMapInWorld& road = *menu->roadMap;

  // Place i of an n-level world, with the next world's picture given or not.
  struct Case {
    int place;
    const char* next;
    const char* label;
    float fill;
    const char* nextSprite;
  };
  // The total is the level number at the world's end: at place 3 of 10 on level 13 seven levels
  // remain, so 13 + 10 - 3 = 20, and the bar stands at 3 / 10 = 0.3. Place 1 gives 22 and place 7
  // gives 16. The last place shows the boss label instead of a number, with a full bar.
  for (const Case& c : {Case{3, "flag", "关卡 13/20", 0.3f, "flag"}, Case{1, "flag", "关卡 13/22", 0.1f, "flag"},
                        Case{7, "", "关卡 13/16", 0.7f, "question"}, Case{10, "flag", "首领", 1.f, "flag"}}) {
    SCOPED_TRACE(c.place);
    menu->InitRoadMap(&world, c.place, c.next);
    // The frame lets the destroyed dots leave the holder, and the layout call below it gives the
    // new ones their screen positions before they are measured.
    frames(1);
    mb::CanvasSystem::of(engine).layout();
    EXPECT_EQ(road.textWaveRoadMap->text, c.label);
    EXPECT_FLOAT_EQ(road.fillAmountProgress->fillAmount, c.fill) << "a fraction, not an integer division";
    ASSERT_TRUE(road.imageCurrentWorld->sprite && road.imageNextWorld->sprite);
    EXPECT_EQ(road.imageCurrentWorld->sprite->name, "bomb");
    EXPECT_EQ(road.imageNextWorld->sprite->name, c.nextSprite);
    ASSERT_EQ(road.dots.size(), 10u);
    // The list and the holder are checked apart, since a refilled list would not reveal old dots
    // still hanging under the holder.
    EXPECT_EQ(road.parentRoadMapElement->childCount(), 10) << "the old dots are gone";
    // Starts far to the left so that the first dot passes. Each dot must then lie strictly further
    // right, which fails if they are stacked on one spot.
    float lastX = -1e9f;
    for (size_t i = 0; i < road.dots.size(); ++i) {
      // The list counts from 0 and places from 1. At place 3, dots 0 and 1 are done, dot 2 is the
      // current one and the other seven lie ahead.
      const int place = static_cast<int>(i) + 1;
      const glm::vec4 want = place < c.place    ? RoadMapInWorld::kDoneColor
                             : place == c.place ? RoadMapInWorld::kCurrentColor
                                                : RoadMapInWorld::kAheadColor;
      EXPECT_EQ(road.dots[i]->color, want) << "level " << place;
      const mb::UiRect r = road.dots[i]->gameObject().getComponent<mb::RectTransform>()->screenRect();
      EXPECT_GT(r.center().x, lastX) << "the holder's layout lines them up, level " << place;
      lastX = r.center().x;
    }
  }

  // Going from ten levels to six checks that a shorter road leaves no surplus dots behind.
  world.countWaveWorld = 6;
  world.icone.clear();
  menu->InitRoadMap(&world, 1, "");
  frames(1);
  EXPECT_EQ(road.dots.size(), 6u);
  EXPECT_EQ(road.parentRoadMapElement->childCount(), 6) << "the old road is gone";
  EXPECT_EQ(road.imageCurrentWorld->sprite->name, "question") << "a world without a picture";

  // A null world is refused with one error, and the road built before stays as it was, still with
  // six dots.
  menu->InitRoadMap(nullptr, 1, "");
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "RoadMapInWorld"), 1);
  EXPECT_EQ(road.dots.size(), 6u);
  scenes().destroy(&levels->gameObject());
}

TEST_F(PagesTest, TheMenuButtonsFitThePortraitScreenBelowTheCoinBarWithoutOverlapping) {
  only(menu);
  // Both access buttons are unlocked, so that the layout is checked at its fullest.
  menu->DisplayEndLessButton(true);
  menu->DisplayUpgradeHeroButton(true);
  mb::CanvasSystem& ui = mb::CanvasSystem::of(engine);
  ui.layout();
  // Screen rectangles are in pixels, while the bar's 140 is in canvas units. At a factor of 2, for
  // example, the buttons would have to start at 280 pixels or lower. The vertical axis grows
  // downwards, so a larger y is further down.
  const float unit = ui.scaleFactor();  // pixels per canvas unit
  const glm::vec2 screen = engine.screen().size();
  std::vector<std::pair<std::string, mb::UiRect>> rects;
  for (const char* name : {"buy", "start", "upgrade-hero", "settings", "mode-normal", "mode-endless"}) {
    mb::Button* button = ui.findButton(name);
    ASSERT_TRUE(button) << name;
    const mb::UiRect r = button->gameObject().getComponent<mb::RectTransform>()->screenRect();
    EXPECT_GE(r.min.x, 0.f) << name;
    EXPECT_LE(r.max.x, screen.x) << name;
    EXPECT_GE(r.min.y, 140.f * unit) << name << " sits below the coin bar";
    EXPECT_LE(r.max.y, screen.y) << name;
    rects.emplace_back(name, r);
  }
  // Compares each pair once by starting j after i; the six buttons make 15 pairs.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_TRUE(mb::UiRect::intersect(rects[i].second, rects[j].second).empty())
          << rects[i].first << " overlaps " << rects[j].first;
}

}  // namespace
}  // namespace menu_test
