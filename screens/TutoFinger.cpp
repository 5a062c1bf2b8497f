#include "screens/TutoFinger.h"

#include "platform/engine.h"

void TutoFinger::OnEnable() {
  mb::Transform& t = transform();
  if (!restKept_) {
    rest_ = t.localPosition();
    restKept_ = true;
  }
  t.setLocalPosition(rest_);
  // Unscaled: the finger keeps pointing while the game is paused or slowed.
  bob_ = engine()
             .tweens()
             .localMove(t, rest_ + glm::vec3(towards * distance, 0.f), period)
             .setEase(mb::Ease::InOutSine)
             .setLoops(-1, mb::LoopType::Yoyo)
             .setUpdate(true);
}

void TutoFinger::OnDisable() {
  bob_.kill();
  transform().setLocalPosition(rest_);
}
