#pragma once
// The strip at the top of the menu that tells where the level stands in its world: the world's
// picture, the next world's (a question mark when it is not shown), a progress bar, one dot per
// level with the done ones and the current one picked out, and the label "关卡 L/last" or
// "首领" on the world's last level.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class WorldScript;

class RoadMapInWorld : public mb::Component {
 public:
  static constexpr glm::vec4 kDoneColor{0.86f, 1.f, 0.86f, 1.f};  // pale on the bar's green
  static constexpr glm::vec4 kCurrentColor{1.f, 0.84f, 0.25f, 1.f};
  static constexpr glm::vec4 kAheadColor{0.5f, 0.52f, 0.56f, 1.f};
  static constexpr int kMaxDots = 30;  // a longer world still fits the road

  // How one level dot looks; the holder's layout places the dots.
  struct Dot {
    float size = 34.f;
    float currentSize = 56.f;  // the current level's dot
    std::string sprite = "circle";
  };

  mb::Ref<mb::UiImage> imageCurrentWorld;
  mb::Ref<mb::UiImage> imageNextWorld;
  std::string noInfoNextWorld = "question";  // sprite shown for a world without a picture
  mb::Ref<mb::Text> textWaveRoadMap;
  mb::Ref<mb::Transform> parentRoadMapElement;
  mb::Prefab<Dot> roadMapElement;  // the level-dot template
  mb::Ref<mb::UiImage> fillAmountProgress;
  std::vector<mb::Ref<mb::UiImage>> dots;  // level 1 first

  // `indexLevel` is the level's place in the world, from 1; an empty sprite name means the
  // next world is not shown. The level number comes from the progression.
  void InitRoadMap(WorldScript* world, int indexLevel, const std::string& newtWorld);

  // The label for level `level` at place `indexLevel` of an `count`-level world.
  static std::string LevelLabel(int level, int indexLevel, int count);
  // A dot as the menu draws it: a plain disc image.
  static mb::Prefab<Dot> DefaultDot();
};

// Spreads the active children of its rect evenly from its left edge to its right edge, centred
// on its height: the level dots on the road.
class RoadDotsLayout : public mb::Component {
 protected:
  void LateUpdate() override;
};
