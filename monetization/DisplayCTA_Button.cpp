/*
 * Wires the click of the Button on the same object to DisplayCTA, which asks the manager for
 * typeCTA's screen without an exit delay.
 */
#include "monetization/DisplayCTA_Button.h"

#include "platform/ui.h"

void DisplayCTA_Button::Awake() {
  if (mb::Button* b = gameObject().getComponent<mb::Button>()) {
    mb::Ref<DisplayCTA_Button> self(this);
    b->onClick.add([self] {
      if (DisplayCTA_Button* button = self.get()) button->DisplayCTA();
    });
  }
}

void DisplayCTA_Button::DisplayCTA() {
  if (CTAManager* manager = CTAManager::Instance.get()) manager->DisplayCTA(typeCTA, true, inShop, false);
}
