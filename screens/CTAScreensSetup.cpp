// Each bonus offer: a dark shade, a window with the bonus's name, a big badge of it, what it
// does and for how long, the "cta-watch" button (a rewarded video) and the "cta-close" button
// in the window's corner.
#include "screens/CTAScreensSetup.h"

#include <fmt/format.h>

#include <string>

#include "economy/ID_Bonus.h"
#include "monetization/CTAManager.h"
#include "monetization/CTAScreen_Bonus.h"
#include "monetization/RewardedBonus.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"

namespace {

using namespace menu_ui;

// Over the menu's canvas (10), under the ad overlay and the exit dialog.
constexpr int kCanvasOrder = 40;
// The manager receives this delay, while each screen receives the button it concerns as
// `ExitButton`.
constexpr float kExitButtonDelay = 2.f;

// The id, type and priority are copied into the screen component; the remaining fields only shape
// what the player sees.
struct BonusOffer {
  ID_Bonus id;
  CTAType type;
  int priority;  // the coin offer displaces the others; they replace each other
  const char* title;
  const char* icon;
  glm::vec4 color;
  const char* effect;
};

// Titles and effects are fixed texts, so a change to what a bonus does must be repeated here by
// hand. The titles also match the captions in bonus_icons but are separate copies, as are the
// colours and icon names.
const BonusOffer kOffers[] = {
    {ID_Bonus::autoHero,
     CTAType::REWARDED_HERO_AUTOFIRE,
     1,
     "Auto Fire",
     "crosshairs",
     {0.95f, 0.35f, 0.25f, 1.f},
     "Your hero fires by itself, no tapping"},
    {ID_Bonus::fireRateUp,
     CTAType::REWARDED_FIRERATE_UP,
     1,
     "Fire Rate x2",
     "bolt",
     {0.25f, 0.6f, 0.98f, 1.f},
     "Every soldier fires twice as fast"},
    {ID_Bonus::CurrencyUp,
     CTAType::REWARDED_CURRENCY_UP,
     2,
     "Coins x2",
     "coins",
     {1.f, 0.72f, 0.15f, 1.f},
     "Twice the coins for every win"},
};

// Builds one offer under the shared canvas and returns its screen component, hidden. The root
// holds the shade and the window, and everything else hangs from the window, so moving or resizing
// the window carries its contents along.
CTAScreen_Bonus* BuildOffer(mb::SceneManager& scenes, mb::GameObject* canvas, const BonusOffer& offer) {
  mb::GameObject* root = Fill(scenes, fmt::format("CTA_{}", bonusName(offer.id)), canvas);
  Shade(scenes, root);
  CTAScreen_Bonus* screen = root->addComponent<CTAScreen_Bonus>();
  screen->ScreenIdentifier = offer.type;
  screen->priorityCTA = offer.priority;
  screen->ID = offer.id;

  mb::GameObject* window = Node(scenes, "Window", root, {0.5f, 0.5f}, {0.f, 40.f}, {900.f, 1080.f});
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  screen->window = window;
  // The texts and the badge hang from the window's top edge, with offsets growing downwards: the
  // title at -60 is 130 high, so the subtitle follows at -190. Changing one height means shifting
  // the rows below it.
  Label(scenes, "Title", window, offer.title, 96.f, kGold, {0.5f, 1.f}, {0.f, -60.f}, {760.f, 130.f});
  Label(scenes, "Subtitle", window, "Limited-Time Boost", 48.f, kWhite, {0.5f, 1.f}, {0.f, -190.f}, {600.f, 70.f});

  mb::GameObject* badge = Node(scenes, "Badge", window, {0.5f, 1.f}, {0.f, -290.f}, {330.f, 330.f});
  // This white disc is 330 wide and the coloured plate on it 300, which leaves a white ring of 15
  // units.
  badge->addComponent<mb::UiImage>()->setSprite("circle").color = {1.f, 1.f, 1.f, 1.f};
  Image(scenes, "Plate", badge, "circle", offer.color, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
  Image(scenes, "Icon", badge, offer.icon, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {170.f, 170.f});

  Label(scenes, "Effect", window, offer.effect, 58.f, kWhite, {0.5f, 1.f}, {0.f, -660.f}, {820.f, 80.f});
  // Filled from the bonus's timer when the screen shows.
  screen->durationText =
      Label(scenes, "Duration", window, "", 50.f, kGold, {0.5f, 1.f}, {0.f, -750.f}, {820.f, 70.f});

  mb::Button* watch =
      MakeButton(scenes, "cta-watch", window, kGreen, {0.5f, 0.f}, {0.f, 60.f}, {600.f, 150.f});
  Image(scenes, "Video", &watch->gameObject(), "video", kWhite, {0.f, 0.5f}, {50.f, 0.f}, {80.f, 80.f});
  // The label is moved 40 to the right to make room for the video icon: on the 600-wide button its
  // 420 units begin at 300 + 40 - 210 = 130 from the left.
  Label(scenes, "Label", &watch->gameObject(), "Watch Video", 64.f, kWhite, {0.5f, 0.5f}, {40.f, 0.f},
        {420.f, 120.f});
  // The reward component sits on the button's own object, so it needs this link to know which
  // offer it belongs to.
  watch->gameObject().addComponent<RewardedBonus>()->scriptParent = screen;

  mb::Button* close =
      MakeButton(scenes, "cta-close", window, kGrey, {1.f, 1.f}, {30.f, 30.f}, {110.f, 110.f});
  Image(scenes, "Icon", &close->gameObject(), "close", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f});
  // Closing goes through the screen's Exit rather than switching the root off here, so the screen
  // handles its own closing.
  menu_setup::OnClick<CTAScreen_Bonus>(close, screen, [](CTAScreen_Bonus& s) { s.Exit(); });
  screen->ExitButton = &close->gameObject();

  // Hidden only once it is complete; the offers therefore start out of sight, and the returned
  // pointer refers to a component on an inactive object.
  root->setActive(false);
  return screen;
}

}  // namespace

// Creates the canvas and the manager first, then builds each offer and registers it in table
// order. The manager has an object of its own, apart from the canvas that holds the screens.
CTAManager* CreateCallsToAction(mb::SceneManager& scenes) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes, "CTACanvas");
  // The consent window's canvas sorts at 60, so it still covers an open offer.
  canvas->getComponent<mb::Canvas>()->sortingOrder = kCanvasOrder;
  CTAManager* manager = scenes.create("CTAManager")->addComponent<CTAManager>();
  manager->ExitButtonDelay = kExitButtonDelay;
  for (const BonusOffer& offer : kOffers)
    manager->AvailableCTAs.emplace_back(BuildOffer(scenes, canvas, offer));
  return manager;
}
