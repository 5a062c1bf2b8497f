// The menu for a portrait phone. From the top: the coin bar (built with the interface, the
// top ~140 units), the road map or the endless best score with the settings gear beside it,
// the mode tabs; the battlefield in the middle; at the bottom the hero upgrade, the big buy
// button and the start button. Tutorial bubbles and fingers lie over all of it.
#include "screens/MenuSetup.h"

#include "economy/CurrencyManager.h"
#include "economy/MiniGameCurrencyUI.h"
#include "field/Tuto_Merge.h"
#include "field/UnitsManager.h"
#include "flow/GameManager_Game.h"
#include "flow/LevelManager_IDLE.h"
#include "screens/GameOver_PANEL.h"
#include "screens/MenuFreeCoinsSetup.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuShopButtonSetup.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "settings/SoundManager.h"
#include "screens/RoadMapInWorld.h"
#include "screens/Success_PANEL.h"
#include "screens/TutoFinger.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

// The bottom row, anchored to the menu's bottom edge: the hero upgrade at the left, the buy
// button in the middle, the start (or endless) button at the right.
constexpr glm::vec2 kSideButtonSize{250.f, 210.f};
constexpr glm::vec2 kSideButtonInset{30.f, 60.f};  // from the screen's side and bottom
constexpr glm::vec2 kBuySize{460.f, 230.f};
constexpr float kBuyBottom = 50.f;
// The mode tabs, anchored to the menu's top edge.
constexpr glm::vec2 kTabsSize{540.f, 100.f};
constexpr float kTabsTop = 405.f;
constexpr glm::vec2 kTabSize{260.f, 96.f};

// A tutorial finger keeps this far from what it points at, on top of the way it bobs.
constexpr float kFingerGap = 12.f;
constexpr float kFingerSize = 116.f;

constexpr glm::vec4 kStartColor{0.88f, 0.3f, 0.2f, 1.f};
constexpr glm::vec4 kEndlessColor{0.55f, 0.32f, 0.85f, 1.f};
constexpr glm::vec4 kTabLit{0.96f, 0.55f, 0.16f, 1.f};
constexpr glm::vec4 kTabDim{0.3f, 0.33f, 0.4f, 1.f};

void CallGame(mb::Button* button, void (*action)(GameManager_Game&)) {
  if (!button) return;
  button->onClick.add([action] {
    if (GameManager_Game* game = GameManager_Game::Get()) action(*game);
  });
}

LevelManager_IDLE* Levels() { return dynamic_cast<LevelManager_IDLE*>(LevelManager::Instance.get()); }

// The road map's strip: this world's picture at the left, the next one's at the right, and
// between them the level label over the progress bar with one dot per level along it.
RoadMapInWorld* BuildRoadMap(mb::SceneManager& scenes, mb::GameObject* road) {
  constexpr glm::vec4 kPlate{0.2f, 0.24f, 0.32f, 1.f};
  constexpr glm::vec4 kTrack{0.05f, 0.05f, 0.08f, 0.85f};
  constexpr glm::vec2 kWorldSize{150.f, 150.f};
  constexpr glm::vec2 kBarSize{460.f, 44.f};
  constexpr float kBarY = -45.f;
  RoadMapInWorld* map = road->addComponent<RoadMapInWorld>();
  auto world = [&](std::string name, glm::vec2 anchor, glm::vec2 at) {
    mb::UiImage* plate = Image(scenes, name, road, "circle", kPlate, anchor, at, kWorldSize);
    plate->setRaycastTarget(false);
    mb::UiImage* icon = Image(scenes, "Icon", &plate->gameObject(), "question", kGold, {0.5f, 0.5f},
                              {0.f, 0.f}, {96.f, 96.f});
    icon->preserveAspect = true;
    icon->setRaycastTarget(false);
    return icon;
  };
  map->imageCurrentWorld = world("CurrentWorld", {0.f, 0.5f}, {28.f, 0.f});
  map->imageNextWorld = world("NextWorld", {1.f, 0.5f}, {-28.f, 0.f});
  map->textWaveRoadMap =
      Label(scenes, "WaveRoadMap", road, "", 56.f, kGold, {0.5f, 1.f}, {0.f, -20.f}, {480.f, 80.f});

  mb::UiImage* track = Image(scenes, "Progress", road, "bar", kTrack, {0.5f, 0.5f}, {0.f, kBarY}, kBarSize);
  track->setRaycastTarget(false);
  map->fillAmountProgress = HorizontalFill(scenes, "Fill", &track->gameObject(), kGreen, kBarSize - glm::vec2(10.f));

  // The dots ride on the bar, the first and last a little inside its ends.
  mb::GameObject* dots =
      Node(scenes, "RoadMapElements", road, {0.5f, 0.5f}, {0.f, kBarY}, {kBarSize.x - 50.f, kBarSize.y});
  dots->addComponent<RoadDotsLayout>();
  map->parentRoadMapElement = &dots->transform();
  map->roadMapElement = RoadMapInWorld::DefaultDot();
  return map;
}

void BuildTopInfo(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* go) {
  mb::GameObject* road = Node(scenes, "RoadMap", go, {0.5f, 1.f}, {0.f, -155.f}, {820.f, 230.f});
  road->addComponent<mb::UiImage>()->setSprite("panel").color = kPanel;
  menu.roadMap = BuildRoadMap(scenes, road);

  mb::GameObject* counter =
      Node(scenes, "CounterBestScoreEndLess", go, {0.5f, 1.f}, {0.f, -155.f}, {820.f, 230.f});
  counter->addComponent<mb::UiImage>()->setSprite("panel").color = kPanel;
  Image(scenes, "Trophy", counter, "trophy", kGold, {0.f, 0.5f}, {40.f, 0.f}, {130.f, 130.f});
  menu.textBestScoreEndless = Label(scenes, "BestScore", counter, "最高纪录：0", 64.f, kGold, {0.5f, 0.5f},
                                    {70.f, 0.f}, {600.f, 110.f});
  counter->setActive(false);
  menu.CounterBestScoreEndLess = counter;

  mb::Button* settings =
      MakeButton(scenes, "settings", go, kGrey, {1.f, 1.f}, {-20.f, -155.f}, {110.f, 110.f});
  Image(scenes, "Gear", &settings->gameObject(), "gear", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {76.f, 76.f});
  OnClick<Menu_PANEL>(settings, &menu, [](Menu_PANEL& m) { m.DisplaySetting(true); });
}

void BuildModeTabs(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* go) {
  mb::GameObject* tabs = Node(scenes, "ModeTabs", go, {0.5f, 1.f}, {0.f, -kTabsTop}, kTabsSize);
  menu.ListButtons.push_back(&tabs->transform());

  mb::Button* normal = MakeButton(scenes, "mode-normal", tabs, kTabLit, {0.f, 0.5f}, {0.f, 0.f}, kTabSize);
  Label(scenes, "Label", &normal->gameObject(), "Normal", 44.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {240.f, 80.f});
  menu.tabNormal = normal->gameObject().getComponent<mb::UiImage>();
  OnClick<Menu_PANEL>(normal, &menu, [](Menu_PANEL& m) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SwitchNormal();
    if (LevelManager_IDLE* levels = Levels()) levels->GoToNormal();
    m.BackToNormalAfterEndless();
  });

  mb::Button* endless = MakeButton(scenes, "mode-endless", tabs, kTabDim, {1.f, 0.5f}, {0.f, 0.f}, kTabSize);
  mb::GameObject* tab = &endless->gameObject();
  menu.tabEndless = tab->getComponent<mb::UiImage>();
  menu.endless_AccessButton = tab;
  mb::GameObject* open = Fill(scenes, "Open", tab);
  Label(scenes, "Label", open, "Endless", 44.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {240.f, 80.f});
  menu.endlessOpenForm = open;
  mb::GameObject* locked = Fill(scenes, "Locked", tab);
  Image(scenes, "Lock", locked, "lock", kWhite, {0.f, 0.5f}, {22.f, 0.f}, {54.f, 54.f});
  menu.textUnlockEndless =
      Label(scenes, "Unlock", locked, "第 8 关", 36.f, kWhite, {1.f, 0.5f}, {-14.f, 0.f}, {170.f, 60.f});
  menu.endlessLockedForm = locked;
  OnClick<Menu_PANEL>(endless, &menu, [](Menu_PANEL& m) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SwitchEndless();
    if (LevelManager_IDLE* levels = Levels()) levels->GoToEndLess();
    m.DisplayEndless();
  });
}

void BuildUpgradeHero(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* go) {
  mb::GameObject* holder =
      Node(scenes, "UpgradeHeroHolder", go, {0.f, 0.f}, kSideButtonInset, kSideButtonSize);
  menu.ListButtons.push_back(&holder->transform());
  mb::GameObject* button = Fill(scenes, "upgrade-hero", holder);
  button->addComponent<mb::UiImage>()->setSprite("panel").color = kBlue;
  mb::Button* press = button->addComponent<mb::Button>();
  menu.upgradeHERO_AccessButton = button;

  mb::GameObject* open = Fill(scenes, "Open", button);
  Image(scenes, "Icon", open, "level_up", kWhite, {0.5f, 1.f}, {0.f, -22.f}, {90.f, 90.f});
  Label(scenes, "Label", open, "Hero Upgrade", 40.f, kWhite, {0.5f, 0.f}, {0.f, 22.f}, {230.f, 60.f});
  menu.upgradeHeroOpenForm = open;
  mb::GameObject* locked = Fill(scenes, "Locked", button);
  Image(scenes, "Lock", locked, "lock", kWhite, {0.5f, 1.f}, {0.f, -24.f}, {80.f, 80.f});
  menu.textUnlockUpgradeHero =
      Label(scenes, "Unlock", locked, "第 5 关", 38.f, kWhite, {0.5f, 0.f}, {0.f, 24.f}, {230.f, 60.f});
  menu.upgradeHeroLockedForm = locked;

  // On the open form: a locked button never calls for attention.
  mb::UiImage* dot = Image(scenes, "Notif", open, "circle", kRed, {1.f, 1.f}, {14.f, 14.f}, {52.f, 52.f});
  dot->setRaycastTarget(false);
  Label(scenes, "Mark", &dot->gameObject(), "!", 36.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {52.f, 52.f});
  menu.notif_UpgradeHero = &dot->gameObject();
  OnClick<Menu_PANEL>(press, &menu, [](Menu_PANEL& m) { m.DisplayHeroUpgrade(true); });
}

void BuildBuyButton(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* go) {
  mb::GameObject* holder = Node(scenes, "BuyHolder", go, {0.5f, 0.f}, {0.f, kBuyBottom}, kBuySize);
  menu.ListButtons.push_back(&holder->transform());
  mb::GameObject* buy = Fill(scenes, "buy", holder);
  buy->addComponent<mb::UiImage>()->setSprite("panel").color = kGreen;
  CallGame(buy->addComponent<mb::Button>(), [](GameManager_Game& g) { g.BuyUnit(); });
  menu.BuyButton = buy;

  Label(scenes, "Title", buy, "Recruit", 48.f, kWhite, {0.5f, 1.f}, {0.f, -18.f}, {420.f, 64.f});
  mb::GameObject* price = Node(scenes, "Price", buy, {0.5f, 0.f}, {0.f, 26.f}, {420.f, 100.f});
  Image(scenes, "Coin", price, "coin", kWhite, {0.5f, 0.5f}, {-112.f, 0.f}, {76.f, 76.f});
  menu.textPriceBuyUnit = Label(scenes, "PriceText", price, "0", 64.f, Menu_PANEL::kPriceAffordable,
                                {0.5f, 0.5f}, {40.f, 0.f}, {220.f, 90.f}, mb::TextAnchor::MiddleLeft);
  menu.CurrencyBuyButton = price;
  mb::Text* full =
      Label(scenes, "NoPlace", buy, "Roster full", 50.f, kGold, {0.5f, 0.f}, {0.f, 36.f}, {420.f, 80.f});
  full->gameObject().setActive(false);
  menu.textNoPlace = full;

  // Above the buy button: a free unit for watching an advertisement.
  mb::Button* rewarded =
      MakeButton(scenes, "buy-rewarded", buy, kOrange, {0.5f, 1.f}, {0.f, 14.f}, {320.f, 90.f});
  rewarded->gameObject().getComponent<mb::RectTransform>()->setPivot({0.5f, 0.f});
  Image(scenes, "Video", &rewarded->gameObject(), "video", kWhite, {0.f, 0.5f}, {20.f, 0.f}, {60.f, 60.f});
  Label(scenes, "Label", &rewarded->gameObject(), "Free unit", 38.f, kWhite, {1.f, 0.5f}, {-20.f, 0.f},
        {210.f, 70.f});
  rewarded->gameObject().setActive(false);
  menu.RewardedBuyButton = &rewarded->gameObject();
  OnClick<Menu_PANEL>(rewarded, &menu, [](Menu_PANEL& m) { m.DisplayRewardChoose(true); });
}

void BuildPages(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* go) {
  mb::GameObject* normal = Fill(scenes, "NORMAL_SubPanel", go);
  menu.NORMAL_SubPanel = normal;
  mb::GameObject* startHolder = Node(scenes, "StartHolder", normal, {1.f, 0.f},
                                     {-kSideButtonInset.x, kSideButtonInset.y}, kSideButtonSize);
  menu.ListButtons.push_back(&startHolder->transform());
  mb::GameObject* start = Fill(scenes, "start", startHolder);
  start->addComponent<mb::UiImage>()->setSprite("panel").color = kStartColor;
  CallGame(start->addComponent<mb::Button>(), [](GameManager_Game& g) { g.StartGame(false); });
  Image(scenes, "Icon", start, "crosshairs", kWhite, {0.5f, 1.f}, {0.f, -22.f}, {90.f, 90.f});
  Label(scenes, "Label", start, "Start", 42.f, kWhite, {0.5f, 0.f}, {0.f, 22.f}, {230.f, 60.f});
  menu.startButton = start;
  BuildPremiumOffer(scenes, menu, normal);

  mb::GameObject* endless = Fill(scenes, "ENDLESS_SubPanel", go);
  menu.ENDLESS_SubPanel = endless;
  mb::GameObject* endlessHolder = Node(scenes, "EndlessHolder", endless, {1.f, 0.f},
                                       {-kSideButtonInset.x, kSideButtonInset.y}, kSideButtonSize);
  menu.ListButtons.push_back(&endlessHolder->transform());
  mb::GameObject* run = Fill(scenes, "endless", endlessHolder);
  run->addComponent<mb::UiImage>()->setSprite("panel").color = kEndlessColor;
  CallGame(run->addComponent<mb::Button>(), [](GameManager_Game& g) { g.StartGame(true); });
  Image(scenes, "Icon", run, "fire", kWhite, {0.5f, 1.f}, {0.f, -22.f}, {90.f, 90.f});
  Label(scenes, "Label", run, "Start Endless", 42.f, kWhite, {0.5f, 0.f}, {0.f, 22.f}, {230.f, 60.f});

  // Ends the endless cool-down early for an advertisement.
  mb::Button* ad =
      MakeButton(scenes, "endless-ad", endless, kOrange, {1.f, 0.f}, {-30.f, 290.f}, {250.f, 90.f});
  Image(scenes, "Video", &ad->gameObject(), "video", kWhite, {0.f, 0.5f}, {16.f, 0.f}, {56.f, 56.f});
  Label(scenes, "Label", &ad->gameObject(), "Skip Cooldown", 34.f, kWhite, {1.f, 0.5f}, {-14.f, 0.f},
        {160.f, 60.f});
  ad->gameObject().setActive(false);
  menu.obj_adEndLess = &ad->gameObject();
  endless->setActive(false);
}

// The tutorial's bubbles and fingers, drawn over the menu's controls. Each sits beside what it
// is about and clear of the hero, the field (with the locked case's level label) and every
// control shown at its step; a finger's bob stops short of its target. The places fit the
// menu camera of the levels each step shows at: steps 1 to 5 at the first levels (the small
// field), step 6 from the hero upgrade's level on and step 8 from endless mode's level on.
void BuildTutorial(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* go) {
  mb::GameObject* tuto = Fill(scenes, "TutoMenu", go);
  tuto->addComponent<mb::CanvasGroup>()->setBlocksRaycasts(false);  // taps reach the buttons below
  menu.objTutoMenu = tuto;
  constexpr float reach = kFingerGap + 24.f + kFingerSize * 0.5f;  // a finger's centre from its target's edge
  // The access buttons of steps 6 and 8 pulse to 1.1 times their size meanwhile.
  constexpr float pulseRoom = 0.05f * kSideButtonSize.y;
  const float bottomRowMiddle = kBuyBottom + kBuySize.y * 0.5f;

  // Step 1: just above the buy button, under the hero; the finger in the start button's place
  // (hidden at steps 1 and 3), pointing left at the buy button.
  menu.InfoBuyUnit = Bubble(scenes, "InfoBuyUnit", tuto, {0.5f, 0.f}, {0.f, kBuyBottom + kBuySize.y + 20.f},
                            {460.f, 100.f}, "Click here to buy new units for your army");
  menu.FingerBuy =
      Finger(scenes, "FingerBuy", tuto, {0.5f, 0.f}, {kBuySize.x * 0.5f + reach, bottomRowMiddle},
             kFingerSize, "hand_left", {-1.f, 0.f});
  // Steps 2 and 5: in the buy button's place (hidden then), pointing right at the start button.
  menu.FingerStart = Finger(scenes, "FingerStart", tuto, {1.f, 0.f},
                            {-(kSideButtonInset.x + kSideButtonSize.x + reach), bottomRowMiddle}, kFingerSize,
                            "hand_right", {1.f, 0.f});
  // Steps 3 and 4: between the mode tabs and the field's far row with its level label.
  menu.InfoMerge = Bubble(scenes, "InfoMerge", tuto, {0.5f, 1.f}, {0.f, -(kTabsTop + kTabsSize.y + 14.f)},
                          {600.f, 96.f}, "Merge identical units to make them stronger");

  // One unit of the finger's slide is one field case: the holder's scale maps it to the screen.
  mb::GameObject* merge = Node(scenes, "MergeFinger", tuto, {0.5f, 0.5f}, {150.f, -120.f}, {1.f, 1.f});
  merge->transform().setLocalScale({150.f, 150.f, 1.f});
  mb::UiImage* hand = Image(scenes, "Finger", merge, "hand", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {0.8f, 0.8f});
  hand->setRaycastTarget(false);
  Tuto_Merge* slide = merge->addComponent<Tuto_Merge>();
  slide->finger = &hand->transform();
  merge->setActive(false);
  menu.mergeFinger = slide;

  // Step 6: the finger above the hero upgrade button, pointing down at it; the bubble on the
  // wall right of the hero, under the field and above the rewarded buy button's place.
  menu.infoUpgradeHero = Bubble(scenes, "InfoUpgradeHero", tuto, {1.f, 0.f}, {-12.f, 410.f}, {556.f, 90.f},
                                "Let's upgrade your hero");
  menu.boutonInfoUpgrade = Finger(scenes, "FingerUpgradeHero", tuto, {0.f, 0.f},
                                  {kSideButtonInset.x + kSideButtonSize.x * 0.5f,
                                   kSideButtonInset.y + kSideButtonSize.y + pulseRoom + reach},
                                  kFingerSize, "hand_down", {0.f, -1.f});
  // Step 8: the finger right of the endless tab, pointing left at it; the bubble below it, on
  // the sand right of the field.
  menu.boutonInfoEndless =
      Finger(scenes, "FingerEndless", tuto, {0.5f, 1.f},
             {kTabsSize.x * 0.5f + 0.05f * kTabSize.x + reach, -(kTabsTop + kTabsSize.y * 0.5f)}, kFingerSize,
             "hand_left", {-1.f, 0.f});
  menu.infoEndless =
      Bubble(scenes, "InfoEndless", tuto, {1.f, 1.f}, {-10.f, -(kTabsTop + kTabsSize.y + 20.f)},
             {290.f, 120.f}, "You have unlocked endless mode");
  tuto->setActive(false);
}

}  // namespace

mb::GameObject* Bubble(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, std::string text) {
  mb::GameObject* bubble = Node(scenes, std::move(name), parent, anchor, position, size);
  mb::UiImage* face = bubble->addComponent<mb::UiImage>();
  face->setSprite("panel");
  face->color = {0.08f, 0.1f, 0.15f, 0.88f};
  face->setRaycastTarget(false);
  Label(scenes, "Text", bubble, std::move(text), 44.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        size - glm::vec2(40.f, 20.f));
  bubble->setActive(false);
  return bubble;
}

mb::GameObject* Finger(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 center, float size, std::string_view sprite, glm::vec2 towards) {
  mb::UiImage* hand = Image(scenes, std::move(name), parent, sprite, kWhite, anchor, center, {size, size});
  hand->gameObject().getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f});
  hand->setRaycastTarget(false);
  hand->gameObject().addComponent<TutoFinger>()->towards = towards;
  hand->gameObject().setActive(false);
  return &hand->gameObject();
}

Menu_PANEL* BuildMenu(mb::SceneManager& scenes, mb::GameObject* root, mb::GameObject* modals) {
  mb::GameObject* go = Fill(scenes, "Menu_PANEL", root);
  go->addComponent<mb::CanvasGroup>();
  Menu_PANEL* menu = go->addComponent<Menu_PANEL>();
  menu->PanelName = UIPanelName::TITLE_SCREEN;
  menu->effectNoMoreCash = MakeEffectUP_UITemplate({"金币不足！", kGold, 60.f});
  menu->effectRoasterFull = MakeEffectUP_UITemplate({"战场已满，合并或出售士兵！", kRed, 52.f});

  BuildTopInfo(scenes, *menu, go);
  BuildModeTabs(scenes, *menu, go);
  BuildFreeCoins(scenes, *menu, go);
  BuildShopButton(scenes, *menu, go);
  BuildUpgradeHero(scenes, *menu, go);
  BuildBuyButton(scenes, *menu, go);
  BuildPages(scenes, *menu, go);
  BuildTutorial(scenes, *menu, go);
  if (modals) menu->modalLayer = modals;
  BuildPopUps(scenes, *menu, modals ? modals : go);
  BuildSettings(scenes, *menu, modals ? modals : go);

  menu->BackToNormalAfterEndless();
  menu->DisplayEndLessButton(false);
  menu->DisplayUpgradeHeroButton(false);
  menu->DisplayNotifUpgradeHero(0);
  return menu;
}

}  // namespace menu_setup

std::vector<UIPanel*> CreateMenuPanels(mb::SceneManager& scenes, mb::Transform& panelsRoot,
                                       mb::Transform* modalsRoot) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = &panelsRoot.gameObject();
  Menu_PANEL* menu = menu_setup::BuildMenu(scenes, root, modalsRoot ? &modalsRoot->gameObject() : nullptr);
  GameOver_PANEL* gameOver = menu_setup::BuildGameOver(scenes, root);
  Success_PANEL* success = menu_setup::BuildSuccess(scenes, root);

  // The coin manager and the catalogue are made before the panels (the scene may not be awake
  // yet): hand them the texts they keep up to date.
  if (CurrencyManager* currency = scenes.findObjectOfType<CurrencyManager>(true)) {
    for (MiniGameCurrencyUI* wheel : {gameOver->miniGameEndLess.get(), success->minGame.get()})
      if (wheel && wheel->normalCurrency) currency->TMPCurrencyText.push_back(wheel->normalCurrency);
  }
  if (UnitsManager* catalogue = scenes.findObjectOfType<UnitsManager>(true)) catalogue->priceBuy = menu->textPriceBuyUnit;
  return {menu, gameOver, success};
}
