#pragma once
// A figure that only runs: sets its animator's "Run" when the scene starts.
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/scene.h"

class EnemyRecord : public mb::Component {
 public:
  mb::Ref<mb::Animator> anim;

 protected:
  void Start() override {
    if (mb::Animator* a = anim.get()) a->setBool("Run", true);
  }
};
