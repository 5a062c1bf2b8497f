#include "screens/ScreensSetup.h"

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "flow/GameManager_Game.h"
#include "platform/audio.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/FightHudSlots.h"
#include "screens/FightNukeOfferSetup.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/MenuSetup.h"
#include "screens/UIController.h"

namespace {

using mb::GameObject;
using mb::SceneManager;
using mb::Text;
using mb::TextAnchor;
using mb::UiImage;

// Colours of the fight display.
constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.84f, 0.25f, 1.f};
constexpr glm::vec4 kInk{0.06f, 0.07f, 0.12f, 1.f};      // text outlines over the scene
constexpr glm::vec4 kPlate{0.07f, 0.09f, 0.16f, 0.72f};  // dark plates behind counters
constexpr glm::vec4 kTrack{0.05f, 0.05f, 0.08f, 0.8f};

// The fight view keeps the field in the lower part of the screen (from about 0.57 of the
// height down, wider than half the width); the fight display's controls stay on the top
// rows and in the two side columns between the top rows and the field. Side columns are
// placed from the vertical middle, which follows the view's centre on any screen height.
constexpr float kSideMargin = 30.f;

// A fixed-size element at a point anchor (its pivot on the anchor), canvas units.
GameObject* element(SceneManager& s, std::string name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 position = glm::vec2(0.f)) {
  GameObject* go = mb::ui::create(s, std::move(name), parent);
  go->getComponent<mb::RectTransform>()->anchorAt(anchor).setSize(size).setPosition(position);
  return go;
}

GameObject* filling(SceneManager& s, std::string name, GameObject* parent, float inset = 0.f) {
  GameObject* go = mb::ui::create(s, std::move(name), parent);
  go->getComponent<mb::RectTransform>()->stretch(inset, inset, inset, inset);
  return go;
}

UiImage* image(GameObject* go, std::string_view sprite, glm::vec4 color, bool catchesPointer = false) {
  UiImage* img = go->addComponent<UiImage>();
  img->setSprite(sprite);
  img->color = color;
  img->setRaycastTarget(catchesPointer);
  return img;
}

UiImage* icon(SceneManager& s, std::string name, GameObject* parent, std::string_view sprite,
              glm::vec2 anchor, float size, glm::vec2 position, glm::vec4 color = kWhite) {
  UiImage* img = image(element(s, std::move(name), parent, anchor, {size, size}, position), sprite, color);
  img->preserveAspect = true;
  return img;
}

Text* write(GameObject* go, std::string text, float size, glm::vec4 color = kWhite,
            TextAnchor alignment = TextAnchor::MiddleCenter, float outline = 4.f) {
  Text* t = go->addComponent<Text>();
  t->setText(std::move(text));
  t->fontSize = size;
  t->minFontSize = size * 0.6f;
  t->color = color;
  t->alignment = alignment;
  t->wrap = false;
  t->outlineColor = kInk;
  t->outlineWidth = outline;
  return t;
}

// A horizontal bar: a dark capsule with a fill that empties towards the left.
UiImage* bar(SceneManager& s, GameObject* parent, glm::vec4 fillColor) {
  image(parent, "bar", kTrack);
  UiImage* fill = image(filling(s, "Fill", parent, 7.f), "white", fillColor);
  fill->type = UiImage::Type::Filled;
  fill->fillMethod = UiImage::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 1.f;
  return fill;
}

// A gentle endless pulse on real time, so it also moves while the game is slowed or paused.
void pulse(mb::Transform& t, float to, float seconds) {
  mb::Engine::get()
      .tweens()
      .scale(t, to, seconds)
      .setEase(mb::Ease::InOutSine)
      .setLoops(-1, mb::LoopType::Yoyo)
      .setUpdate(true);
}

// A tutorial page between the side columns and above the field, so it covers no control
// and no soldier.
GameObject* tutoPage(SceneManager& s, GameObject* parent, std::string name, std::string_view sprite,
                     std::string title, std::string hint) {
  constexpr float kWidth = 540.f;
  GameObject* page = element(s, std::move(name), parent, {0.5f, 0.5f}, {kWidth, 520}, {0, 160});
  UiImage* hand = icon(s, "Icon", page, sprite, {0.5f, 1.f}, 190.f, {0, 0}, kGold);
  pulse(hand->transform(), 1.15f, 0.45f);
  write(element(s, "Title", page, {0.5f, 0.5f}, {kWidth, 120}, {0, -10}), std::move(title), 88.f, kWhite,
        TextAnchor::MiddleCenter, 7.f);
  Text* sub = write(element(s, "Hint", page, {0.5f, 0.f}, {kWidth, 180}, {0, 10}), std::move(hint), 46.f,
                    {1.f, 0.93f, 0.7f, 1.f}, TextAnchor::MiddleCenter, 4.f);
  sub->wrap = true;
  page->setActive(false);
  return page;
}

Gameplay_PANEL* buildGameplay(SceneManager& s, GameObject* panels, CurrencyManager& currency,
                              FightHudSlots& slots) {
  GameObject* root = filling(s, "Gameplay_PANEL", panels);
  root->addComponent<mb::CanvasGroup>();
  Gameplay_PANEL* gp = root->addComponent<Gameplay_PANEL>();

  // Wave gauge, top centre under the coins: full at the start, empties as enemies go.
  GameObject* jauge = element(s, "Jauge", root, {0.5f, 1.f}, {660, 100}, {0, -150});
  write(element(s, "Label", jauge, {0.5f, 1.f}, {660, 44}), "Enemies Left", 36.f, kWhite,
        TextAnchor::MiddleCenter, 3.f);
  GameObject* track = element(s, "Track", jauge, {0.5f, 0.f}, {660, 48});
  gp->jaugeOBJ = jauge;
  gp->fillJauge = bar(s, track, {0.92f, 0.27f, 0.2f, 1.f});
  icon(s, "EnemyIcon", track, "users", {0.f, 0.5f}, 64.f, {-70, 0}, kWhite);

  // Endless: the kill counter takes the gauge's place; the new-best marker hangs below it,
  // so it shows only with the counter (a normal fight counts kills too, with the counter hidden).
  GameObject* kills = element(s, "CountKills", root, {0.5f, 1.f}, {700, 100}, {0, -150});
  gp->countKillsObj = kills;
  gp->textCountKills = write(kills, "歼敌数：0", 66.f, kWhite, TextAnchor::MiddleCenter, 5.f);
  kills->setActive(false);
  GameObject* best = element(s, "BestText", kills, {0.5f, 1.f}, {480, 70}, {0, -100});
  write(best, "New Best", 54.f, kGold, TextAnchor::MiddleCenter, 5.f);
  gp->bestTextObj = best;
  best->setActive(false);

  // Boss life bar and its attack countdown, narrow enough to pass between the coin plates'
  // column and the bonus column.
  GameObject* boss = element(s, "LifeBoss", root, {0.5f, 1.f}, {700, 110}, {0, -270});
  write(element(s, "Label", boss, {0.5f, 1.f}, {700, 44}), "BOSS", 38.f, {1.f, 0.75f, 0.75f, 1.f},
        TextAnchor::MiddleCenter, 4.f);
  GameObject* bossTrack = element(s, "Track", boss, {0.5f, 0.f}, {700, 56});
  gp->fillAmountBoss = bar(s, bossTrack, {0.78f, 0.16f, 0.42f, 1.f});
  icon(s, "SkullIcon", bossTrack, "fire", {0.f, 0.5f}, 66.f, {-72, 0}, {1.f, 0.55f, 0.3f, 1.f});
  gp->lifeBoss = boss;
  boss->setActive(false);

  GameObject* chrono = element(s, "Chrono", root, {0.5f, 1.f}, {330, 86}, {0, -395});
  image(chrono, "bar", kPlate);
  icon(s, "Clock", chrono, "clock", {0.f, 0.5f}, 58.f, {22, 0}, kGold);
  gp->textChrono = write(filling(s, "Text", chrono), "00:00", 58.f, kWhite, TextAnchor::MiddleCenter, 4.f);
  gp->textChrono->gameObject().getComponent<mb::RectTransform>()->stretch(80, 0, 10, 0);
  gp->parentChrono = chrono;
  chrono->setActive(false);

  // The fight's pending reward, top right.
  GameObject* loot = element(s, "PendingCoins", root, {1.f, 1.f}, {290, 96}, {-30, -36});
  image(loot, "bar", kPlate);
  icon(s, "Coins", loot, "coins", {0.f, 0.5f}, 62.f, {22, 0}, kGold);
  Text* lootText = write(filling(s, "Text", loot), "0", 54.f, kGold, TextAnchor::MiddleCenter, 4.f);
  lootText->gameObject().getComponent<mb::RectTransform>()->stretch(84, 0, 16, 0);
  currency.TMPCurrencyText.emplace_back(lootText);

  // Active bonuses in a column down the right side, above the nuke button.
  GameObject* bonuses = element(s, "ListBonus", root, {1.f, 1.f}, {130, 380}, {-kSideMargin, -160});
  gp->parentListBonus = &bonuses->transform();
  gp->bonusScript = Bonus_UI_GamePLay::DefaultTemplate();

  // The hero's magazine counter (built by the hero's set-up), left column.
  slots.heroMagazine = element(s, "HeroMagazineSlot", root, {0.f, 0.5f}, {240, 96}, {kSideMargin, 112});

  // Speed button, left column under the magazine.
  GameObject* speed = element(s, "speed", root, {0.f, 0.5f}, {220, 130}, {kSideMargin, -25});
  image(speed, "panel", {0.2f, 0.46f, 0.86f, 1.f}, true);
  icon(s, "Icon", speed, "forward", {0.f, 0.5f}, 62.f, {24, 0}, kWhite);
  gp->speedText = write(filling(s, "Label", speed), "x1", 62.f, kWhite, TextAnchor::MiddleCenter, 3.f);
  gp->speedText->gameObject().getComponent<mb::RectTransform>()->stretch(86, 0, 12, 0);
  speed->addComponent<mb::Button>()->onClick.add([] {
    if (GameManager_Game* game = GameManager_Game::Get()) game->SetSpeed();
  });
  gp->hideForTutoList.emplace_back(speed);
  gp->hideForTutoList.emplace_back(bonuses);

  // Tutorial panel: a light dim that lets taps through to the battlefield.
  GameObject* tuto = filling(s, "TutoPanel", root);
  image(tuto, "white", {0.f, 0.f, 0.f, 0.3f});
  gp->tutoPanelTap = tutoPage(s, tuto, "TutoTap", "hand", "Tap to Shoot", "Tap anywhere to shoot with your hero unit");
  gp->tutoPanelShootAuto = tutoPage(s, tuto, "TutoShootAuto", "crosshairs", "Auto Fire On",
                                    "Your army will shoot automatically when enemies are in range");
  gp->tutoPanel = tuto;
  tuto->setActive(false);

  // Nuke button, right column: a red disc that fills as kills charge it.
  GameObject* nuke = element(s, "nuke", root, {1.f, 0.5f}, {220, 220}, {-kSideMargin, 40});
  image(nuke, "circle", {0.86f, 0.22f, 0.15f, 1.f}, true);
  icon(s, "Icon", nuke, "bomb", {0.5f, 0.5f}, 112.f, {0, 20}, kWhite);
  UiImage* charge = image(filling(s, "FillNuke", nuke), "circle", {0.f, 0.f, 0.f, 0.55f});
  charge->type = UiImage::Type::Filled;
  charge->fillMethod = UiImage::FillMethod::Radial360;
  charge->fillOrigin = 2;
  charge->fillAmount = 1.f;
  gp->fillNuke = charge;
  gp->nukeTextButton = write(element(s, "Label", nuke, {0.5f, 0.f}, {200, 58}, {0, 20}), "Nuke", 44.f,
                             {0.82f, 0.82f, 0.82f, 1.f}, TextAnchor::MiddleCenter, 3.f);
  mb::Button* nukeButton = nuke->addComponent<mb::Button>();
  nukeButton->setInteractable(false);
  nukeButton->onClick.add([] {
    if (GameManager_Game* game = GameManager_Game::Get()) game->LaunchNuke();
  });
  gp->nukeButton = nukeButton;
  nuke->setActive(false);
  BuildNukeOffer(s, *gp, root);

  // Nuke tutorial pointers over the button, with room for both to pulse; the hint to the
  // arrow's left, above the field.
  GameObject* arrow = element(s, "TutoNukeArrow", root, {1.f, 0.5f}, {120, 120}, {-80, 250});
  image(arrow, "arrow_down", kGold)->preserveAspect = true;
  pulse(arrow->transform(), 1.2f, 0.35f);
  GameObject* nukeHint = element(s, "TutoNukeText", root, {1.f, 0.5f}, {500, 150}, {-290, 250});
  image(nukeHint, "panel", kPlate);
  write(filling(s, "Text", nukeHint, 16.f), "Use the nuke", 50.f, kWhite,
        TextAnchor::MiddleCenter, 4.f);
  for (GameObject* go : {arrow, nukeHint}) {
    gp->tutoNuke.emplace_back(go);
    go->setActive(false);
  }

  // The nuke banner across the middle: flashing backgrounds, borders that slide in, a title.
  GameObject* banner = mb::ui::create(s, "NukeBanner", root);
  banner->getComponent<mb::RectTransform>()
      ->setAnchors({0.f, 0.5f}, {1.f, 0.5f})
      .setSize({0, 340})
      .setPosition({0, 260});
  gp->backGround = image(filling(s, "Background", banner), "white", {0.95f, 0.12f, 0.08f, 0.f});
  GameObject* inside = mb::ui::create(s, "BackgroundInside", banner);
  inside->getComponent<mb::RectTransform>()->stretch(0, 44, 0, 44);
  gp->backgroundInside = image(inside, "white", {1.f, 0.6f, 0.1f, 0.f});
  GameObject* top = mb::ui::create(s, "BorderTop", banner);
  top->getComponent<mb::RectTransform>()
      ->setAnchors({0.f, 1.f}, {1.f, 1.f})
      .setPivot({0.5f, 1.f})
      .setSize({0, 34});
  image(top, "white", kGold);
  GameObject* bottom = mb::ui::create(s, "BorderBottom", banner);
  bottom->getComponent<mb::RectTransform>()
      ->setAnchors({0.f, 0.f}, {1.f, 0.f})
      .setPivot({0.5f, 0.f})
      .setSize({0, 34});
  image(bottom, "white", kGold);
  gp->borderTop = &top->transform();
  gp->borderBottom = &bottom->transform();
  gp->nukeText = write(filling(s, "Title", banner), "Nuke Incoming!", 136.f, {1.f, 0.96f, 0.82f, 1.f},
                       TextAnchor::MiddleCenter, 9.f);
  gp->nukeText->outlineColor = {0.35f, 0.02f, 0.f, 1.f};
  return gp;
}

// The coin balance, top left; the manager itself sits at the canvas centre.
CurrencyManager* buildCurrency(SceneManager& s, GameObject* parent) {
  GameObject* displayer = element(s, "CurrencyDisplayer", parent, {0.f, 1.f}, {340, 100}, {30, -36});
  image(displayer, "bar", kPlate);
  icon(s, "CoinIcon", displayer, "coin", {0.f, 0.5f}, 100.f, {-8, 0});
  Text* text = write(filling(s, "CurrencyText", displayer), "0", 60.f, kWhite, TextAnchor::MiddleCenter, 4.f);
  text->gameObject().getComponent<mb::RectTransform>()->stretch(96, 0, 14, 0);

  GameObject* managerObject = mb::ui::create(s, "CurrencyManager", parent);
  CurrencyManager* manager = managerObject->addComponent<CurrencyManager>();
  manager->currencyDisplayerPannel = displayer;
  manager->currencyText = text;
  manager->audioS = managerObject->addComponent<mb::AudioSource>();
  return manager;
}

}  // namespace

UIController* CreateScreens(SceneManager& scenes) {
  UIController* controller = nullptr;
  Gameplay_PANEL* gameplay = nullptr;
  GameObject* panels = nullptr;
  GameObject* modals = nullptr;
  {
    SceneManager::BuildScope scope(scenes);
    GameObject* canvas = mb::ui::createCanvas(scenes, "UICanvas");
    canvas->getComponent<mb::Canvas>()->sortingOrder = 10;

    // Everything but the full-screen overlays follows the safe area.
    GameObject* offset = filling(scenes, "ScreenOffset", canvas);
    panels = filling(scenes, "Panels", offset);
    GameObject* currencyRoot = filling(scenes, "Currency", offset);
    CurrencyManager* currency = buildCurrency(scenes, currencyRoot);
    FightHudSlots* slots = canvas->addComponent<FightHudSlots>();
    gameplay = buildGameplay(scenes, panels, *currency, *slots);
    // The base's life, top centre between the coin plates, over every panel like the balance.
    GameObject* status = filling(scenes, "FightStatus", offset);
    slots->life = element(scenes, "LifeSlot", status, {0.5f, 1.f}, {280, 96}, {0, -36});
    // The menu's pop-ups and settings: over the coin balance and the life too, so their
    // backdrop dims them.
    modals = filling(scenes, "MenuModals", offset);

    GameObject* cash = filling(scenes, "CashOverlay", canvas);
    mb::CanvasGroup* cashGroup = cash->addComponent<mb::CanvasGroup>();
    cashGroup->setAlpha(0.f);
    cashGroup->setInteractable(false);
    cashGroup->setBlocksRaycasts(false);
    image(cash, "white", {0.f, 0.f, 0.f, 0.45f});
    icon(scenes, "Coins", cash, "coins", {0.5f, 0.5f}, 260.f, {0, 120}, kGold);

    UiImage* flash = image(filling(scenes, "FlashImage", canvas), "white", {1.f, 1.f, 1.f, 0.f});

    controller = scenes.create("UIController")->addComponent<UIController>();
    controller->ScreenOffset = offset->getComponent<mb::RectTransform>();
    controller->CashOverlay = cashGroup;
    controller->FlashImage = flash;
    controller->AnimationEase = mb::Ease::OutQuad;
    controller->FlashEase = mb::Ease::OutQuad;
    // Registered now, like the menu's panels below, so the scene's builder can look every
    // panel up by name before anything wakes.
    controller->AddPanel(*gameplay);
  }
  // The menu's panels are built once the controller and the coin manager are awake, so their
  // builders can reach both through Instance.
  for (UIPanel* panel : CreateMenuPanels(scenes, panels->transform(), &modals->transform()))
    if (panel) controller->AddPanel(*panel);
  gameplay->HideInstantly();
  return controller;
}
