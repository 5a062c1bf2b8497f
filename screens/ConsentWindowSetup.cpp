/*
 * Builds the consent question in code: a shaded full-screen root with a window, two answers and a
 * link to more information, plus the manager that receives the clicks. The manager gets its window
 * and settings here, before it is returned, and the buttons do nothing but call it.
 */
#include "screens/ConsentWindowSetup.h"

#include "monetization/GDPRManager.h"
#include "platform/ui.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"

namespace {

using namespace menu_ui;
using menu_setup::OnClick;

// Over the game's interface and the ad layer alike: nothing may hide the question.
constexpr int kSortingOrder = 60;
constexpr glm::vec2 kWindowSize{900.f, 860.f};
// With the answers centred 200 to either side, a width of 360 makes each span 20 to 380 from the
// middle: a gap of 40 between them, and 70 left to the window's edge.
constexpr glm::vec2 kAnswerSize{360.f, 130.f};

}  // namespace

GDPRManager* CreateConsentManager(mb::SceneManager& scenes, const std::string& lookupUrl, bool checkAtStart) {
  // The scope lasts until the function returns, so it covers the whole construction, including the
  // manager's fields set after the component is added.
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* canvas = mb::ui::createCanvas(scenes, "GDPRManager");
  canvas->getComponent<mb::Canvas>()->sortingOrder = kSortingOrder;
  mb::GameObject* root = Fill(scenes, "ConsentWindow", canvas);
  Shade(scenes, root);
  mb::GameObject* window = Node(scenes, "Window", root, {0.5f, 0.5f}, {0.f, 0.f}, kWindowSize);
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  Image(scenes, "Shield", window, "shield", kGold, {0.5f, 1.f}, {0.f, -40.f}, {150.f, 150.f})->setRaycastTarget(false);
  Label(scenes, "Title", window, "Privacy and Data Protection", 60.f, kWhite, {0.5f, 1.f}, {0.f, -200.f}, {800.f, 90.f});
  Label(scenes, "Text", window,
        "We and our partners use information about your device to show personalised ads and to measure play, so that the game keeps getting better. Do you agree?",
        42.f, {0.85f, 0.88f, 0.94f, 1.f}, {0.5f, 1.f}, {0.f, -300.f}, {780.f, 200.f}, mb::TextAnchor::UpperCenter);

  // The manager sits on the canvas, not on the window's root, so the root can be switched off
  // without deactivating the manager.
  GDPRManager* manager = canvas->addComponent<GDPRManager>();
  manager->UI_Consent_GO = root;
  manager->lookupUrl = lookupUrl;
  // The manager's first start depends on this value, so it must be set before that start happens.
  manager->checkAtStart = checkAtStart;

  mb::Button* accept =
      MakeButton(scenes, "consent-accept", window, kGreen, {0.5f, 0.f}, {200.f, 170.f}, kAnswerSize);
  Label(scenes, "Label", &accept->gameObject(), "Accept", 52.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 100.f});
  // Both answers use the same call and differ only in the flag. The window has no close button, so
  // it offers no way to dismiss the question unanswered.
  OnClick<GDPRManager>(accept, manager, [](GDPRManager& m) { m.SetConsent(true); });
  mb::Button* decline =
      MakeButton(scenes, "consent-decline", window, kGrey, {0.5f, 0.f}, {-200.f, 170.f}, kAnswerSize);
  Label(scenes, "Label", &decline->gameObject(), "Decline", 52.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 100.f});
  OnClick<GDPRManager>(decline, manager, [](GDPRManager& m) { m.SetConsent(false); });
  mb::Button* more = MakeButton(scenes, "consent-more", window, kWindowPlate, {0.5f, 0.f}, {0.f, 50.f}, {420.f, 90.f});
  Label(scenes, "Label", &more->gameObject(), "Learn More", 40.f, kBlue, {0.5f, 0.5f}, {0.f, 0.f}, {380.f, 80.f});
  // Learn More records no answer; the question stays open as far as this button is concerned.
  OnClick<GDPRManager>(more, manager, [](GDPRManager& m) { m.LearnMore(); });
  return manager;
}
