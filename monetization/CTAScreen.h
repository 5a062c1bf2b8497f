#pragma once
// One call-to-action screen: shown and hidden by the CTA manager, with a close button that
// may grow in after a delay. Showing covers the home screen's push ad; hiding gives it back.
#include <cstdint>

#include "monetization/CTAManager.h"
#include "platform/object.h"
#include "platform/scene.h"

class CTAScreen : public mb::Component {
 public:
  static constexpr float kExitGrowSeconds = 0.2f;
  static constexpr float kWindowPopSeconds = 0.2f;

  CTAType ScreenIdentifier = CTAType::NONE;
  mb::Ref<mb::GameObject> ExitButton;  // may be absent
  int32_t priorityCTA = 0;             // higher wins
  // The part that pops in when the screen shows (may be absent).
  mb::Ref<mb::GameObject> window;

  virtual void Display(bool display, bool inShop, float buttonDelay);
  // Before the screen shows; a subclass may set dontShow to veto it.
  virtual void InitCTA() {}

  void ShowScreen(float buttonDelay);
  void HideScreen();
  // The close button.
  void Exit();

  bool shownInShop() const { return isInShop; }

 protected:
  void ExitCTA();

  bool dontShow = false;
  bool isInShop = false;
};
