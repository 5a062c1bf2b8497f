#pragma once
// A pop-up over the menu: its animated part pops in and out, with a sound and a haptic.
#include "platform/object.h"
#include "platform/scene.h"

class PopUP : public mb::Component {
 public:
  // The part that scales in and out; the pop-up's own transform when absent.
  mb::Ref<mb::Transform> PopUp_Element;
  // The pop-up plays its own opening sound instead of the generic ones.
  bool differentSound = false;

  virtual void Display(bool display);
  virtual void InitPopUP() {}

  mb::Transform& AnimatedPart() const;
};
