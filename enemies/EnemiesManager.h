#pragma once
// The registry of live enemies: spawning a wave or an endless batch, counting the enemies
// that leave and those killed, ending a normal fight when its last enemy is gone, and the
// shared look-ups (templates, skins, life-level colours, impostor materials).
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemySkin.h"
#include "enemies/EnemyTemplate.h"
#include "enemies/SkinEnemy.h"
#include "flow/WorldScript.h"
#include "platform/animation.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class UIController;
class WaveScript;

class EnemiesManager : public mb::Component {
 public:
  // Impostor models and materials of one kind: element L-1 for life level L.
  struct OptiList {
    EnemyBehaviour::Type typeEnemy = EnemyBehaviour::Type::Normal;
    std::vector<mb::Ref<mb::GameObject>> models;  // placed away from the field, each filmed by a camera
    std::vector<mb::Ref<mb::Animator>> anims;     // of the skins on `models`, rebuilt by SetOptiSkin
    std::vector<std::shared_ptr<mb::Material>> rendererCam;  // what each camera films
  };
  struct structSkinEnemy {
    EnemyBehaviour::Type type = EnemyBehaviour::Type::Normal;
    SkinEnemyTemplate skinModel;
  };

  static inline mb::Ref<EnemiesManager> instance;

  mb::Ref<UIController> uiC;
  bool lifeDisplayEnemies = true;
  std::vector<mb::Ref<EnemyBehaviour>> listEnnemies;
  std::vector<mb::Ref<EnemyBehaviour>>& listEnemies = listEnnemies;  // the same list, by its other spelling
  int maxEnemyWave = 500;
  mb::Ref<mb::MeshRenderer> SpawnMesh;
  std::vector<EnemyTemplate> enemy_Template;
  std::map<EnemyBehaviour::Type, EnemyTemplate> dicoEnemies;  // built at creation
  int countDeadEnemy = 0;                                     // killed or arrived
  int countEnemyKilled = 0;                                   // the endless score
  int& countKill = countEnemyKilled;                          // the kill count, as the result screens read it
  mb::Ref<mb::Text> textCountKills;
  int maxKillEndLess = 0;
  std::vector<glm::vec4> matLife;  // colour of each life level (element L-1)
  std::vector<OptiList> optiListEnemy;
  std::map<EnemyBehaviour::Type, std::vector<std::shared_ptr<mb::Material>>> DicoOptiMat;
  float speedWaveEnemy = 3.f;  // units per second of the straight approach
  bool Opti = false;
  float distanceStopOpti = 25.f;
  float distanceToStartNavMesh = 15.f;
  std::vector<structSkinEnemy> listSkinBasic;
  std::map<EnemyBehaviour::Type, SkinEnemyTemplate> dicoSkin;
  std::map<EnemyBehaviour::Type, SkinEnemyTemplate> dicoSkinEndLess;
  mb::TweenHandle idScaleKills;
  bool alreadyReachBest = false;

  void Spawn(WaveScript& wave);
  // An endless batch, each enemy with `lifeFactor` times its level's life; true when lvlUnit
  // is past the last life level.
  bool Spawn(int countSpawn, int countlvl, int lvlUnit, float lifeFactor = 1.f);
  void Register(EnemyBehaviour& script);
  void UnRegister(EnemyBehaviour& script, bool getKill);
  void DestroyAll();
  void KilLAllUnit();
  // The colour of life level `lvlLife` (1-based).
  glm::vec4 GetMaterialLife(int lvlLife) const;
  std::shared_ptr<mb::Material> getMatOpti(EnemyBehaviour::Type type, int lvlInit) const;
  void SetDicoSkin(const WorldScript& world);
  void SetDicoSkin(const std::map<EnemyBehaviour::Type, EnemySkin>& dicoSkinWorld);
  const SkinEnemyTemplate* GetSkin(EnemyBehaviour::Type typeSkin) const;
  const SkinEnemyTemplate* GetSkinEndless(EnemyBehaviour::Type typeSkin) const;
  void SetOptiSkin(const WorldScript& world);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SpawnOne(const EnemyTemplate& prefab, glm::vec3 position, int lifeLevel, float lifeFactor);
  bool checkIfListEmpty() const;
  void EditKillCount();
  void SkinOptiModels();
};
