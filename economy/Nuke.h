#pragma once
// The bomb the nuke button drops. This first form only falls from where it is made; the
// blast and its charge rules come with the nuke itself.
#include "platform/scene.h"

class Nuke : public mb::Component {
 public:
  void Launch();
  bool launched = false;
};
