#pragma once
// A key the player picks up: one more key for the treasure room.
#include "platform/scene.h"

class TR_Key : public mb::Component {
 public:
  void RecoltKey();
};
