#pragma once
// The pop-up that opens a new world: its name, picture and difficulty.
#include <vector>

#include "platform/ui.h"
#include "screens/PopUP.h"

class WorldScript;

class PopUP_NewWorld : public PopUP {
 public:
  mb::Ref<mb::Text> nameWorld;
  mb::Ref<mb::UiImage> iconWorld;
  mb::Ref<mb::GameObject> Stars_Parent;
  mb::Ref<mb::GameObject> Skulls_Parent;
  std::vector<mb::Ref<mb::GameObject>> listStars;
  std::vector<mb::Ref<mb::GameObject>> listSkulls;

  void Display(bool display) override;
  // With `maxReach` (the authored worlds are used up and drawn at random) the world is
  // rated at every star; the record is changed in memory.
  void InitNewWorld(WorldScript& world, bool maxReach);
  void GoToNextWorld();
};
