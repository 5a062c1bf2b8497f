#pragma once
// A floating effect: a short text (and its burst) that pops, rises and fades, then goes.
#include <string>

#include "platform/scene.h"

class EffectUP : public mb::Component {
 public:
  virtual void PlayEffect(const std::string& text);
};
