/*
 * Turns a world's data and the level's place in it into two pictures, a label, a bar and a row of
 * coloured dots. InitRoadMap drops the old dots and creates, sizes and colours new ones, but gives
 * them no position. RoadDotsLayout does that in LateUpdate from the children it finds, so the two
 * work together only through the holder's child list.
 */
#include "screens/RoadMapInWorld.h"

#include <algorithm>

#include "flow/LevelManager.h"
#include "flow/WorldScript.h"
#include "platform/engine.h"
#include "platform/log.h"

// The second number is the level number of the world's last level: level 12 at place 3 of 5 gives
// 12 + 5 - 3, so "关卡 12/14".
std::string RoadMapInWorld::LevelLabel(int level, int indexLevel, int count) {
  if (indexLevel == count) return "首领";
  return "关卡 " + std::to_string(level) + "/" + std::to_string(level + count - indexLevel);
}

mb::Prefab<RoadMapInWorld::Dot> RoadMapInWorld::DefaultDot() {
  return {Dot{}, [](mb::SceneManager& scenes, const Dot& look) {
            mb::GameObject* go = mb::ui::create(scenes, "LevelDot", nullptr);
            go->getComponent<mb::RectTransform>()
                ->anchorAt({0.f, 0.5f})
                .setPivot({0.5f, 0.5f})
                .setSize({look.size, look.size});
            mb::UiImage* dot = go->addComponent<mb::UiImage>();
            dot->setSprite(look.sprite);
            dot->setRaycastTarget(false);
            return go;
          }};
}

void RoadMapInWorld::InitRoadMap(WorldScript* world, int indexLevel, const std::string& newtWorld) {
  if (!world) {
    mb::log::error("RoadMapInWorld : no world to draw the road of");
    return;
  }
  const int count = world->countWaveWorld;
  if (mb::UiImage* current = imageCurrentWorld.get())
    current->setSprite(world->icone.empty() ? noInfoNextWorld : world->icone);
  if (mb::UiImage* next = imageNextWorld.get())
    next->setSprite(newtWorld.empty() ? noInfoNextWorld : newtWorld);

  const LevelManager* levels = LevelManager::Instance.get();
  // Without a LevelManager the place serves as the level number, so place 3 of 5 reads 3/5.
  const int level = levels ? levels->CurrentLevelIndex : indexLevel;
  if (mb::Text* label = textWaveRoadMap.get()) label->setText(LevelLabel(level, indexLevel, count));
  // Place 3 of 10 fills 0.3. A count of zero or less gives an empty bar and avoids dividing by
  // zero.
  if (mb::UiImage* bar = fillAmountProgress.get())
    bar->fillAmount =
        count > 0 ? std::clamp(static_cast<float>(indexLevel) / static_cast<float>(count), 0.f, 1.f) : 0.f;

  mb::SceneManager& scenes = engine().scenes();
  // Old dots must leave the holder before new ones arrive, because RoadDotsLayout spaces every
  // active child: ten old beside ten new would be spread as twenty.
  for (const auto& dot : dots)
    if (mb::UiImage* d = dot.get()) {
      d->transform().setParent(nullptr);  // off the road now, destroyed at the end of the frame
      scenes.destroy(&d->gameObject());
    }
  dots.clear();
  mb::Transform* holder = parentRoadMapElement.get();
  if (!holder || !roadMapElement.valid()) return;
  // A 40-level world gets 30 dots; from place 31 on they all take the done colour and none is
  // current.
  const int shown = std::clamp(count, 0, kMaxDots);
  for (int i = 0; i < shown; ++i) {
    const int place = i + 1;
    // On the holder, where its layout lines the dots up along the road.
    mb::GameObject* go = roadMapElement.instantiate(scenes, holder);
    if (!go) continue;
    go->setName("Level" + std::to_string(place));
    if (mb::RectTransform* rect = go->getComponent<mb::RectTransform>(); rect && place == indexLevel)
      rect->setSize(glm::vec2(roadMapElement.record.currentSize));
    mb::UiImage* dot = go->getComponent<mb::UiImage>();
    if (!dot) continue;
    dot->color = place < indexLevel ? kDoneColor : place == indexLevel ? kCurrentColor : kAheadColor;
    dots.push_back(dot);
  }
}

void RoadDotsLayout::LateUpdate() {
  constexpr glm::vec2 kLeft{0.f, 0.5f}, kCentre{0.5f, 0.5f};
  const mb::RectTransform* own = gameObject().getComponent<mb::RectTransform>();
  if (!own) return;
  std::vector<mb::RectTransform*> shown;
  for (mb::Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* rect = child->gameObject().getComponent<mb::RectTransform>()) shown.push_back(rect);
  const float width = own->sizeDelta().x;
  // Five dots on a width of 400 stand at 0, 100, 200, 300 and 400. A lone dot has no gap to divide
  // by and goes to the middle.
  const float step = shown.size() > 1 ? width / static_cast<float>(shown.size() - 1) : 0.f;
  for (size_t i = 0; i < shown.size(); ++i) {
    const glm::vec2 at{shown.size() > 1 ? step * static_cast<float>(i) : width * 0.5f, 0.f};
    // Each dot's centre on its place, whatever its size.
    if (shown[i]->anchorMin() != kLeft || shown[i]->anchorMax() != kLeft || shown[i]->pivot() != kCentre)
      shown[i]->setAnchors(kLeft, kLeft).setPivot(kCentre);
    if (shown[i]->anchoredPosition() != at) shown[i]->setPosition(at);
  }
}
