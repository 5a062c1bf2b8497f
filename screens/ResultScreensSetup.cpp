// The two result screens over a dark shade: a big title, the fight's kills, and the way
// out — the reward with its multiplier wheel, "collect-rewarded" and "collect" (a won level,
// an ended endless run) or "return" (a lost level). The more-games button sits at the very
// bottom.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "economy/MiniGameCurrencyUI.h"
#include "monetization/RewardedX3.h"
#include "screens/GameOver_PANEL.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Success_PANEL.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

mb::GameObject* PanelRoot(mb::SceneManager& scenes, std::string name, mb::GameObject* root) {
  mb::GameObject* go = Fill(scenes, std::move(name), root);
  go->addComponent<mb::CanvasGroup>();
  mb::UiImage* shade = go->addComponent<mb::UiImage>();
  shade->color = {0.04f, 0.05f, 0.08f, 0.82f};
  return go;
}

mb::Text* KillsRow(mb::SceneManager& scenes, mb::GameObject* page, float y) {
  Label(scenes, "KillsLabel", page, "Enemies killed :", 56.f, kWhite, {0.5f, 1.f}, {-190.f, y}, {360.f, 90.f},
        mb::TextAnchor::MiddleRight);
  return Label(scenes, "Kills", page, "0", 64.f, kGold, {0.5f, 1.f}, {160.f, y}, {300.f, 90.f},
               mb::TextAnchor::MiddleLeft);
}

mb::GameObject* MoreGames(mb::SceneManager& scenes, mb::GameObject* panel) {
  mb::Button* more =
      MakeButton(scenes, "more-games", panel, kGrey, {0.5f, 0.f}, {0.f, 110.f}, {400.f, 110.f});
  Label(scenes, "Label", &more->gameObject(), "More Games", 44.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {360.f, 90.f});
  more->gameObject().setActive(false);
  return &more->gameObject();
}

// The wheel's tuning. Needle angles are degrees about the dial's hub, 0 straight up and
// positive to the left; the needle sweeps once from the left end to the right end.
constexpr glm::vec2 kRewardBlockSize{960.f, 900.f};
constexpr glm::vec2 kSweep{85.f, -85.f};
constexpr float kSweepSeconds = 3.f;
constexpr float kPlainButtonDelay = 1.f;  // then 3 s more before it grows in
constexpr float kDialRadius = 330.f;      // the coloured ring's outer edge, canvas units
constexpr float kDialInner = 196.f;       // its inner edge
constexpr glm::vec2 kHub{0.f, -560.f};    // the hub, from the block's top centre

struct DialZone {
  float multiplier;
  std::vector<glm::vec2> zones;  // (upper, lower)
  glm::vec4 color;
};

// Symmetric: ×5 in the middle, narrow; ×2 at both ends, wide.
const std::vector<DialZone>& DialLayout() {
  static const std::vector<DialZone> layout{
      {2.f, {{90.f, 52.f}, {-52.f, -90.f}}, {0.25f, 0.6f, 0.98f, 1.f}},
      {3.f, {{52.f, 24.f}, {-24.f, -52.f}}, {0.3f, 0.8f, 0.35f, 1.f}},
      {4.f, {{24.f, 8.f}, {-8.f, -24.f}}, {0.98f, 0.55f, 0.12f, 1.f}},
      {5.f, {{8.f, -8.f}}, {0.97f, 0.2f, 0.36f, 1.f}},
  };
  return layout;
}

std::vector<MiniGameCurrencyUI::multiplicatorAngle> DialZones() {
  std::vector<MiniGameCurrencyUI::multiplicatorAngle> zones;
  for (const DialZone& z : DialLayout()) zones.push_back({z.zones, z.multiplier});
  return zones;
}

// Dial parts are placed by their centres.
template <class T>
T* Centred(T* part) {
  part->gameObject().template getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f});
  return part;
}

glm::vec2 OnDial(float degrees, float radius) {
  const float a = glm::radians(degrees);
  return kHub + radius * glm::vec2(-std::sin(a), std::cos(a));
}

// A half disc from the left end clockwise to the needle angle `to`: drawn in order of
// growing `to`, each wedge leaves the part right of its start to those drawn before it.
mb::UiImage* Wedge(mb::SceneManager& scenes, std::string name, mb::GameObject* dial, float to, float radius,
                   glm::vec4 color) {
  mb::UiImage* img = Centred(
      Image(scenes, std::move(name), dial, "circle", color, {0.5f, 1.f}, kHub, glm::vec2(2.f * radius)));
  img->type = mb::UiImage::Type::Filled;
  img->fillMethod = mb::UiImage::FillMethod::Radial360;
  img->fillOrigin = 3;  // the left
  img->fillClockwise = true;
  img->fillAmount = (90.f - to) / 360.f;
  return img;
}

// The half dial: a rim, the coloured zones with their "×N", the dark middle, the needle.
void BuildDial(mb::SceneManager& scenes, mb::GameObject* block, MiniGameCurrencyUI& wheel) {
  mb::GameObject* dial = Fill(scenes, "Dial", block);
  wheel.dial = dial;
  Wedge(scenes, "Rim", dial, -90.f, kDialRadius + 14.f, kWhite);
  // Every zone from its lower bound, rightmost first.
  std::vector<std::pair<float, glm::vec4>> starts;
  for (const DialZone& z : DialLayout())
    for (const glm::vec2& zone : z.zones) starts.emplace_back(zone.y, z.color);
  std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [from, color] : starts) Wedge(scenes, "Zone", dial, from, kDialRadius, color);
  Wedge(scenes, "Middle", dial, -90.f, kDialInner, kWindow);
  for (const DialZone& z : DialLayout())
    for (const glm::vec2& zone : z.zones) {
      const float mid = (zone.x + zone.y) * 0.5f;
      mb::Text* mark =
          Centred(Label(scenes, "Mark", dial, fmt::format("×{}", static_cast<int>(z.multiplier)), 46.f,
                        kWhite, {0.5f, 1.f}, OnDial(mid, (kDialRadius + kDialInner) * 0.5f), {130.f, 70.f}));
      mark->outlineWidth = 4.f;
    }

  // The needle: a slim white blade from the hub over the dark middle (a white wedge up to
  // the angle less a little, under a dark one up to the angle plus a little), a ball where
  // it meets the zones (yellow when the collect needs a video, red when it is free) and the
  // hub on top. Three values change as it moves, so the interface redoes little each frame.
  mb::GameObject* pivot = Node(scenes, "pivotNeedle", dial, {0.5f, 1.f}, kHub, {10.f, 10.f});
  wheel.pivotNeedle = &pivot->transform();
  mb::UiImage* blade = Wedge(scenes, "NeedleBlade", dial, 0.f, kDialInner - 8.f, kWhite);
  mb::UiImage* mask = Wedge(scenes, "NeedleMask", dial, 0.f, kDialInner - 7.f, kWindow);
  mb::UiImage* tipRim = Centred(Image(scenes, "NeedleTip", dial, "circle", {0.05f, 0.06f, 0.09f, 1.f},
                                      {0.5f, 1.f}, kHub, {66.f, 66.f}));
  wheel.arrowIcon = Image(scenes, "arrowIcon", &tipRim->gameObject(), "circle",
                          MiniGameCurrencyUI::kArrowWithAd, {0.5f, 0.5f}, {0.f, 0.f}, {46.f, 46.f});
  Centred(
      Image(scenes, "HubRim", dial, "circle", {0.05f, 0.06f, 0.09f, 1.f}, {0.5f, 1.f}, kHub, {96.f, 96.f}));
  Centred(Image(scenes, "Hub", dial, "circle", kGold, {0.5f, 1.f}, kHub, {70.f, 70.f}));
  mb::Ref<mb::UiImage> bladeRef(blade), maskRef(mask);
  mb::Ref<mb::Transform> tipRef(&tipRim->transform());
  wheel.onNeedleMoved = [bladeRef, maskRef, tipRef](float angle) {
    constexpr float kHalfWidth = 2.5f;  // degrees
    if (mb::UiImage* b = bladeRef.get()) b->fillAmount = (90.f - (angle - kHalfWidth)) / 360.f;
    if (mb::UiImage* m = maskRef.get()) m->fillAmount = (90.f - (angle + kHalfWidth)) / 360.f;
    // A local offset from the hub, where the tip is anchored.
    if (mb::Transform* t = tipRef.get())
      t->setLocalPosition(glm::vec3(OnDial(angle, kDialRadius + 6.f) - kHub, 0.f));
  };
}

}  // namespace

MiniGameCurrencyUI* BuildRewardWheel(mb::SceneManager& scenes, mb::GameObject* parent) {
  mb::GameObject* go =
      Node(scenes, "MiniGameCurrencyUI", parent, {0.5f, 0.f}, {0.f, 200.f}, kRewardBlockSize);
  go->addComponent<mb::UiImage>()->setSprite("panel").color = kPanel;
  MiniGameCurrencyUI* wheel = go->addComponent<MiniGameCurrencyUI>();
  wheel->rangeAngle = kSweep;
  wheel->timeNeedleMove = kSweepSeconds;
  wheel->easeMoveNeedle = mb::Ease::InOutSine;
  wheel->delayCollectDisplay = kPlainButtonDelay;
  wheel->listMultiplicator = DialZones();

  Label(scenes, "Title", go, "Earnings", 44.f, kWhite, {0.5f, 1.f}, {0.f, -20.f}, {500.f, 64.f});
  Image(scenes, "Coin", go, "coin", kWhite, {0.5f, 1.f}, {-170.f, -84.f}, {96.f, 96.f});
  wheel->normalCurrency = Label(scenes, "Amount", go, "0", 84.f, kGold, {0.5f, 1.f}, {60.f, -82.f},
                                {320.f, 110.f}, mb::TextAnchor::MiddleLeft);
  mb::GameObject* bonus = Node(scenes, "indicatorBonus", go, {0.5f, 1.f}, {330.f, -92.f}, {170.f, 76.f});
  bonus->addComponent<mb::UiImage>()->setSprite("panel").color = kRed;
  Label(scenes, "Label", bonus, "Doubled", 40.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {160.f, 70.f});
  bonus->setActive(false);
  wheel->indicatorBonus = bonus;

  BuildDial(scenes, go, *wheel);

  mb::Button* rewarded =
      MakeButton(scenes, "collect-rewarded", go, kGreen, {0.5f, 1.f}, {0.f, -628.f}, {620.f, 140.f});
  mb::GameObject* adIcon =
      Node(scenes, "adIcon", &rewarded->gameObject(), {0.f, 0.5f}, {28.f, 0.f}, {92.f, 92.f});
  adIcon->addComponent<mb::UiImage>()->setSprite("panel").color = kOrange;
  Image(scenes, "Video", adIcon, "video", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f});
  wheel->adIcon = adIcon;
  wheel->rewardedCurrency = Label(scenes, "Label", &rewarded->gameObject(), "Claim x2", 68.f, kWhite,
                                  {0.5f, 0.5f}, {40.f, 0.f}, {460.f, 120.f});
  RewardedX3* x3 = rewarded->gameObject().addComponent<RewardedX3>();
  x3->minGameScript = wheel;
  wheel->buttonRewardedCollect = &rewarded->gameObject();
  wheel->buttonRewarded = rewarded;

  mb::Button* collect = MakeButton(scenes, "collect", go, kGrey, {0.5f, 1.f}, {0.f, -782.f}, {460.f, 110.f});
  Label(scenes, "Label", &collect->gameObject(), "Collect", 56.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {420.f, 96.f});
  OnClick<MiniGameCurrencyUI>(collect, wheel, [](MiniGameCurrencyUI& w) { w.CollectCurrencyNormal(); });
  wheel->buttonNormalCollect = &collect->gameObject();
  return wheel;
}

GameOver_PANEL* BuildGameOver(mb::SceneManager& scenes, mb::GameObject* root) {
  mb::GameObject* go = PanelRoot(scenes, "GameOver_PANEL", root);
  GameOver_PANEL* panel = go->addComponent<GameOver_PANEL>();
  panel->PanelName = UIPanelName::GAME_OVER;

  mb::GameObject* normal = Fill(scenes, "Panel_NormalGO", go);
  Label(scenes, "Title", normal, "Failed Wave", 150.f, kRed, {0.5f, 1.f}, {0.f, -300.f}, {900.f, 190.f});
  Label(scenes, "Subtitle", normal, "Base Destroyed", 56.f, kWhite, {0.5f, 1.f}, {0.f, -500.f}, {900.f, 80.f});
  panel->enemyKill.push_back(KillsRow(scenes, normal, -640.f));
  mb::Button* back = MakeButton(scenes, "return", normal, kOrange, {0.5f, 0.f}, {0.f, 340.f}, {520.f, 160.f});
  Image(scenes, "Icon", &back->gameObject(), "refresh", kWhite, {0.f, 0.5f}, {40.f, 0.f}, {80.f, 80.f});
  Label(scenes, "Label", &back->gameObject(), "Retry Now", 60.f, kWhite, {0.5f, 0.5f}, {40.f, 0.f},
        {360.f, 110.f});
  panel->btnReturn = back;
  panel->Panel_NormalGO = normal;

  mb::GameObject* endless = Fill(scenes, "Panel_EndlessGO", go);
  Label(scenes, "Title", endless, "Endless Run Over", 100.f, kGold, {0.5f, 1.f}, {0.f, -300.f}, {960.f, 140.f});
  Label(scenes, "Subtitle", endless, "Base Destroyed", 56.f, kWhite, {0.5f, 1.f}, {0.f, -460.f}, {900.f, 80.f});
  panel->enemyKill.push_back(KillsRow(scenes, endless, -590.f));
  mb::GameObject* best = Node(scenes, "BestObj", endless, {0.5f, 1.f}, {0.f, -710.f}, {640.f, 110.f});
  Image(scenes, "Trophy", best, "trophy", kGold, {0.f, 0.5f}, {20.f, 0.f}, {96.f, 96.f});
  Label(scenes, "Label", best, "Best!", 72.f, kGold, {0.5f, 0.5f}, {50.f, 0.f}, {500.f, 100.f});
  best->setActive(false);
  panel->BestObj = best;
  panel->posMoneySpawn =
      &Node(scenes, "posMoneySpawn", endless, {0.5f, 0.5f}, {0.f, -150.f}, {10.f, 10.f})->transform();
  panel->miniGameEndLess = BuildRewardWheel(scenes, endless);
  endless->setActive(false);
  panel->Panel_EndlessGO = endless;

  mb::GameObject* more = MoreGames(scenes, go);
  OnClick<GameOver_PANEL>(more->getComponent<mb::Button>(), panel,
                          [](GameOver_PANEL& p) { p.OpenMoreGame(); });
  panel->btnOpenMoreGame = more;
  return panel;
}

Success_PANEL* BuildSuccess(mb::SceneManager& scenes, mb::GameObject* root) {
  mb::GameObject* go = PanelRoot(scenes, "Success_PANEL", root);
  Success_PANEL* panel = go->addComponent<Success_PANEL>();
  panel->PanelName = UIPanelName::LEVEL_SUCCESS;
  Label(scenes, "Title", go, "Victory!", 150.f, kGold, {0.5f, 1.f}, {0.f, -300.f}, {900.f, 190.f});
  Label(scenes, "Subtitle", go, "Wave complete", 60.f, kWhite, {0.5f, 1.f}, {0.f, -500.f}, {900.f, 90.f});
  Image(scenes, "Trophy", go, "trophy", kGold, {0.5f, 1.f}, {0.f, -600.f}, {200.f, 200.f});
  panel->minGame = BuildRewardWheel(scenes, go);
  mb::GameObject* more = MoreGames(scenes, go);
  OnClick<Success_PANEL>(more->getComponent<mb::Button>(), panel, [](Success_PANEL& p) { p.OpenMoreGame(); });
  panel->btnOpenMoreGame = more;
  return panel;
}

}  // namespace menu_setup
