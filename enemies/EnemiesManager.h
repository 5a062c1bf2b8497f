#pragma once
// The registry of live enemies: spawning a wave or an endless batch, counting kills, and
// ending a normal fight when its last enemy is gone.
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"

class EnemyBehaviour;
class WaveScript;
class WorldScript;

class EnemiesManager : public mb::Component {
 public:
  static inline mb::Ref<EnemiesManager> instance;

  std::vector<mb::Ref<EnemyBehaviour>> listEnemies;
  int maxEnemyWave = 0;
  int countKill = 0;
  int maxKillEndLess = 0;
  mb::Ref<mb::MeshRenderer> SpawnMesh;
  std::vector<glm::vec4> matLife;  // one colour per enemy life level

  void SetDicoSkin(const WorldScript& world);
  void SetOptiSkin(const WorldScript& world);
  void Spawn(WaveScript& wave);
  // An endless batch; true when lvlUnit is past the last life level.
  bool Spawn(int countSpawn, int countlvl, int lvlUnit);
  void DestroyAll();
  void KilLAllUnit();
  void UnRegister(EnemyBehaviour& enemy);
};
