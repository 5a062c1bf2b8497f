#pragma once
// The registry of live enemies: spawning a wave or an endless batch, counting kills, and
// ending a normal fight when its last enemy is gone.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemySkin.h"
#include "enemies/EnemyTemplate.h"
#include "flow/WorldScript.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"

class WaveScript;

class EnemiesManager : public mb::Component {
 public:
  static inline mb::Ref<EnemiesManager> instance;

  bool lifeDisplayEnemies = false;
  std::vector<mb::Ref<EnemyBehaviour>> listEnemies;
  int maxEnemyWave = 0;
  int countKill = 0;
  int maxKillEndLess = 0;
  mb::Ref<mb::MeshRenderer> SpawnMesh;
  std::vector<glm::vec4> matLife;  // one colour per enemy life level
  std::vector<EnemyTemplate> enemy_Template;
  std::map<EnemyBehaviour::Type, EnemyTemplate> dicoEnemies;  // built at creation
  // The campaign's skins: the current world's where it names a kind.
  std::map<EnemyBehaviour::Type, EnemySkin> dicoSkin;
  // The skins of the last world's impostors; the models take them with the enemy pass.
  std::map<EnemyBehaviour::Type, EnemySkin> dicoSkinOpti;

  void SetDicoSkin(const WorldScript& world);
  void SetDicoSkin(const std::map<EnemyBehaviour::Type, EnemySkin>& dicoSkinWorld);
  void SetOptiSkin(const WorldScript& world);
  void Spawn(WaveScript& wave);
  // An endless batch; true when lvlUnit is past the last life level.
  bool Spawn(int countSpawn, int countlvl, int lvlUnit);
  void Register(EnemyBehaviour& enemy);
  void DestroyAll();
  void KilLAllUnit();
  void UnRegister(EnemyBehaviour& enemy);
  // The colour of life level `lvlLife` (1-based).
  glm::vec4 GetMaterialLife(int lvlLife) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SpawnOne(const EnemyTemplate& prefab, glm::vec3 position, int lifeLevel);
  bool IsListEmpty() const;
};
