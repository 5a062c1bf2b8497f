#pragma once
// The road through the current world at the top of the menu: the world's name, one dot per
// level with the current one picked out, and the next world's picture at the road's end.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class WorldScript;

class RoadMapInWorld : public mb::Component {
 public:
  static constexpr glm::vec4 kDoneColor{0.36f, 0.78f, 0.36f, 1.f};
  static constexpr glm::vec4 kCurrentColor{1.f, 0.84f, 0.25f, 1.f};
  static constexpr glm::vec4 kAheadColor{0.5f, 0.52f, 0.56f, 1.f};

  mb::Ref<mb::Text> nameWorldText;
  mb::Ref<mb::Text> levelText;
  mb::Ref<mb::GameObject> dotsParent;  // a row as wide as the road
  mb::Ref<mb::UiImage> nextWorldIcon;
  std::vector<mb::Ref<mb::UiImage>> dots;  // level 1 first

  // `indexLevel` is the level within the world, from 1; an empty sprite name hides the
  // next world's picture.
  void InitRoadMap(WorldScript* world, int indexLevel, const std::string& nextSprite);
};
