#pragma once
// A button that opens a call-to-action screen through the CTA manager.
#include "monetization/CTAManager.h"
#include "platform/object.h"
#include "platform/scene.h"

class DisplayCTA_Button : public mb::Component {
 public:
  CTAType typeCTA = CTAType::NONE;
  bool inShop = false;

  // The button's click.
  virtual void DisplayCTA();

 protected:
  void Awake() override;
};
