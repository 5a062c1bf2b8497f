#pragma once
// The root of a world's scenery: it starts the world's ambient sound when the world is set,
// and shows a random third of its optional obstacles at every scene load.
#include <vector>

#include "flow/WorldScript.h"
#include "platform/object.h"
#include "platform/scene.h"

class DecorScript : public mb::Component {
 public:
  WorldScript::TypeWorld ID = WorldScript::TypeWorld::Desert;
  std::vector<mb::Ref<mb::GameObject>> Obsttacles;

  virtual void ActivateDecor(WorldScript::TypeWorld _ID);

 protected:
  void Awake() override;
};

// The grass lake's scenery; it starts the same way.
class DecorXGrass : public DecorScript {
 public:
  void ActivateDecor(WorldScript::TypeWorld _ID) override;
};
