#include "screens/RoadMapInWorld.h"

#include <algorithm>

#include "flow/WorldScript.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr int kMaxDots = 30;  // a longer world still fits the road
constexpr float kDotSize = 34.f;
constexpr float kCurrentDotSize = 56.f;
}  // namespace

void RoadMapInWorld::InitRoadMap(WorldScript* world, int indexLevel, const std::string& nextSprite) {
  if (!world) {
    mb::log::error("RoadMapInWorld : no world to draw the road of");
    return;
  }
  if (mb::Text* name = nameWorldText.get()) name->setText(world->nameWorld);
  if (mb::Text* level = levelText.get()) level->setText("第 " + std::to_string(indexLevel) + " 关");

  mb::SceneManager& scenes = engine().scenes();
  for (const auto& dot : dots)
    if (mb::UiImage* d = dot.get()) scenes.destroy(&d->gameObject());
  dots.clear();
  if (mb::GameObject* row = dotsParent.get()) {
    const int count = std::clamp(world->countWaveWorld, 0, kMaxDots);
    const mb::RectTransform* rowRect = row->getComponent<mb::RectTransform>();
    const float width = rowRect ? rowRect->sizeDelta().x : 600.f;
    const float step = count > 1 ? width / static_cast<float>(count - 1) : 0.f;
    for (int i = 0; i < count; ++i) {
      const int level = i + 1;
      mb::GameObject* go = mb::ui::create(scenes, "Level" + std::to_string(level), row);
      const float size = level == indexLevel ? kCurrentDotSize : kDotSize;
      go->getComponent<mb::RectTransform>()
          ->anchorAt({0.f, 0.5f})
          .setPivot({0.5f, 0.5f})
          .setSize({size, size})
          .setPosition({step * static_cast<float>(i), 0.f});
      mb::UiImage* dot = go->addComponent<mb::UiImage>();
      dot->setSprite("circle");
      dot->color = level < indexLevel ? kDoneColor : level == indexLevel ? kCurrentColor : kAheadColor;
      dot->setRaycastTarget(false);
      dots.push_back(dot);
    }
  }
  if (mb::UiImage* next = nextWorldIcon.get()) {
    next->gameObject().setActive(!nextSprite.empty());
    if (!nextSprite.empty()) next->setSprite(nextSprite);
  }
}
