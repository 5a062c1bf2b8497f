#pragma once
// The player's shooter at the base. This first form holds the operations the menu and the
// fight call; firing, the magazine and the upgrades come with the fight.
#include "platform/scene.h"

class Hero : public mb::Component {
 public:
  static inline mb::Ref<Hero> instance;

  void ReadyToFight();
  void CheckIfUpgradeAvailable();
  void Die();
  // The player's tap in the fight.
  void CheckEnemies(bool automatic);
  void ReloadSpawn();

  bool readyToFight = false;
  bool dead = false;
  int tapsReceived = 0;

 protected:
  void Awake() override { instance = this; }
};
