#include "screens/UiBurst.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void UiBurst::Play() {
  mb::SceneManager& scenes = engine().scenes();
  mb::TweenManager& tweens = engine().tweens();
  // Evenly spread, each burst turned a little from the last, so two bursts never look alike
  // while every run plays the same frames.
  const float turn = 0.37f * static_cast<float>(played_++);
  for (int i = 0; i < count; ++i) {
    const float angle = turn + kTwoPi * static_cast<float>(i) / static_cast<float>(count);
    // Odd sparks fly a little shorter, so the ring reads as a burst rather than a circle.
    const float reach = distance * (i % 2 ? 0.7f : 1.f);
    mb::GameObject* spark = mb::ui::create(scenes, "Spark", &gameObject());
    spark->getComponent<mb::RectTransform>()->anchorAt({0.5f, 0.5f}).setSize(glm::vec2(size));
    mb::UiImage* image = spark->addComponent<mb::UiImage>();
    image->setSprite(sprite);
    image->color = color;
    image->setRaycastTarget(false);
    mb::Transform& t = spark->transform();
    t.setLocalScale(glm::vec3(0.4f));
    tweens.localMove(t, {std::cos(angle) * reach, std::sin(angle) * reach, 0.f}, duration)
        .setEase(mb::Ease::OutQuad)
        .setUpdate(true);
    tweens.scale(t, 1.f, duration * 0.4f).setEase(mb::Ease::OutBack).setUpdate(true);
    tweens.fade(*image, 0.f, duration * 0.5f).setDelay(duration * 0.5f).setUpdate(true);
    scenes.destroy(spark, duration);
  }
}

int UiBurst::Alive() const { return static_cast<int>(transform().children().size()); }
