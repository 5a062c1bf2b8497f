#include "field/Tuto_Merge.h"

#include "platform/engine.h"
#include "platform/tween.h"

void Tuto_Merge::StartTutoMerge() {
  mb::Transform* t = finger.get();
  if (!t) return;
  mb::TweenManager& tweens = engine().tweens();
  tweens.kill(t);
  // A second start must not begin from wherever the last slide left the finger.
  if (!startKept_) {
    start_ = t->localPosition();
    startKept_ = true;
  }
  t->setLocalPosition(start_);
  tweens.localMoveX(*t, -2.f, 1.f).setEase(mb::Ease::InOutQuad).setLoops(-1, mb::LoopType::Restart);
}
