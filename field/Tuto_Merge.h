#pragma once
// The merge tutorial's finger, sliding from a unit towards its partner again and again.
#include "platform/object.h"
#include "platform/scene.h"

class Tuto_Merge : public mb::Component {
 public:
  mb::Ref<mb::Transform> finger;
  void StartTutoMerge();
};
