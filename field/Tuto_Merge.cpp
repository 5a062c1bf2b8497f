#include "field/Tuto_Merge.h"

#include "platform/engine.h"
#include "platform/tween.h"

void Tuto_Merge::StartTutoMerge() {
  mb::Transform* f = finger.get();
  if (!f) return;
  engine().tweens().localMoveX(*f, -2.f, 1.f).setLoops(-1, mb::LoopType::Restart);
}
