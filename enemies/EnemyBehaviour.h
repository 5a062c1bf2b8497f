#pragma once
// An enemy of a wave. This first form holds what waves and the registry need: its life, its
// life level, and its removal.
#include "platform/scene.h"

class EnemyBehaviour : public mb::Component {
 public:
  enum class Type : int { Normal = 0 };

  Type type = Type::Normal;
  float lifePointMax = 10.f;
  int lifeLevelInit = 1;
  float coinValue = 1.f;

  void Init(bool lifeBarOn);
  void LevelUp();
  // Dies at once: pays its coins, unregisters, goes.
  void Die();
};
