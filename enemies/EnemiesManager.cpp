/*
 * Indexes enemy templates, skins and impostor materials by enemy type when it awakes, then serves
 * spawning and look-ups from those maps. Spawning an endless batch only creates and initialises
 * enemies; the live list changes through Register and UnRegister. UnRegister drives the counters,
 * the gauge and the kill text, and ends a fight that is not endless once no live enemy remains.
 * The impostor models are re-skinned from the same skin map as the world changes.
 */
#include "enemies/EnemiesManager.h"

#include <algorithm>
#include <string>

#include "economy/Extender.h"
#include "flow/GameManager_Game.h"
#include "flow/WaveScript.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "screens/UIController.h"

void EnemiesManager::Awake() {
  instance = this;
  listEnnemies.clear();
  // The first template of a type wins and later ones are ignored, while in the impostor map below
  // the last entry of a type wins.
  for (const EnemyTemplate& prefab : enemy_Template)
    if (!dicoEnemies.contains(prefab.record.type)) dicoEnemies.emplace(prefab.record.type, prefab);
  for (const OptiList& opti : optiListEnemy) DicoOptiMat[opti.typeEnemy] = opti.rendererCam;
  if (mb::Text* text = textCountKills.get()) text->setText("歼敌数：0");
  // Both maps start with the same default skins. SetDicoSkin later changes dicoSkin alone, so the
  // endless map keeps the defaults.
  for (const structSkinEnemy& skin : listSkinBasic) {
    const std::string kind(enemyTypeName(skin.type));
    if (!dicoSkin.emplace(skin.type, skin.skinModel).second)
      mb::log::error("Skin : " + kind + " is multiple times in dico World");
    if (!dicoSkinEndLess.emplace(skin.type, skin.skinModel).second)
      mb::log::error("Skin : " + kind + " is multiple times in dicoEndless");
  }
}

void EnemiesManager::Start() {
  uiC = UIController::Instance;
  // The impostors show the default look until a campaign wave puts on its world's.
  SkinOptiModels();
}

void EnemiesManager::OnDestroy() {
  idScaleKills.kill();
  // Clears the shared pointer only if it is still this manager's, so a newer manager that has
  // taken over stays registered.
  if (instance.get() == this) instance = nullptr;
}

void EnemiesManager::Spawn(WaveScript& wave) {
  wave.InitEnemies(lifeDisplayEnemies);
  maxEnemyWave = static_cast<int>(wave.listEnemies.size());
}

// Of countSpawn enemies, countlvl get level lvlUnit and the rest one level less: Spawn(10, 4, 3)
// makes four of level 3 and six of level 2, given at least three life colours. The result compares
// the unclamped level, and is given even when nothing could be spawned.
bool EnemiesManager::Spawn(int countSpawn, int countlvl, int lvlUnit, float lifeFactor) {
  const int levels = static_cast<int>(matLife.size());
  const auto found = dicoEnemies.find(EnemyBehaviour::Type::Normal);
  if (found == dicoEnemies.end()) {
    mb::log::error("Spawn : no enemy template of type Normal");
  } else if (!SpawnMesh) {
    mb::log::error("Spawn : no spawn area");
  } else {
    // At least 1, because std::clamp needs its upper bound not to be below the lower one, and
    // matLife may be empty.
    const int top = std::max(levels, 1);
    for (int i = 0; i < countlvl; ++i)
      SpawnOne(found->second, Extender::GetRandomPointInAPlane(*SpawnMesh) + glm::vec3(0.f, 0.f, 2.5f),
               std::clamp(lvlUnit, 1, top), lifeFactor);
    // The weaker part of the batch stands further back.
    for (int i = 0; i < countSpawn - countlvl; ++i)
      SpawnOne(found->second, Extender::GetRandomPointInAPlane(*SpawnMesh) + glm::vec3(0.f, 0.f, 5.f),
               std::clamp(lvlUnit - 1, 1, top), lifeFactor);
  }
  return levels < lvlUnit;
}

void EnemiesManager::SpawnOne(const EnemyTemplate& prefab, glm::vec3 position, int lifeLevel,
                              float lifeFactor) {
  mb::GameObject* go = prefab.instantiate(gameObject().scenes(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
  if (!go) return;
  EnemyBehaviour* enemy = go->getComponent<EnemyBehaviour>();
  if (!enemy) return;
  enemy->lifeLevelInit = lifeLevel;
  // Not a number or below 1 leaves the template's life.
  if (lifeFactor > 1.f) enemy->lifePointMax *= lifeFactor;
  // Comes last so that the level and the scaled life are already in place when the enemy
  // initialises.
  enemy->Init(lifeDisplayEnemies);
}

void EnemiesManager::Register(EnemyBehaviour& script) {
  // UnRegister erases a single entry, so a duplicate would stay behind and keep the list from
  // counting as empty while its enemy exists.
  if (std::find(listEnnemies.begin(), listEnnemies.end(), &script) != listEnnemies.end()) {
    mb::log::error("AlreadyContain");
    return;
  }
  listEnnemies.emplace_back(&script);
}

// With getKill false the enemy counts as gone but not as killed. An unlisted enemy changes no
// counter, yet the check for the end of the fight still runs.
void EnemiesManager::UnRegister(EnemyBehaviour& script, bool getKill) {
  const auto it = std::find(listEnnemies.begin(), listEnnemies.end(), &script);
  if (it != listEnnemies.end()) {
    UIController* ui = uiC ? uiC.get() : UIController::Instance.get();
    countDeadEnemy += 1;
    if (ui) ui->EditJauge(countDeadEnemy);
    if (getKill) {
      countEnemyKilled += 1;
      EditKillCount();
      if (ui) ui->EditNukeButton();
    }
    // The iterator dates from the search above, so the calls in between must not add or remove
    // list entries.
    listEnnemies.erase(it);
  }
  if (!checkIfListEmpty()) return;
  GameManager_Game* game = GameManager_Game::Get();
  // An endless run ends only when the base falls.
  if (game && !game->endless) game->EndGame(true);
}

bool EnemiesManager::checkIfListEmpty() const {
  // References whose enemy no longer exists test false, so stale entries do not hold up the end of
  // a fight.
  return std::none_of(listEnnemies.begin(), listEnnemies.end(),
                      [](const mb::Ref<EnemyBehaviour>& e) { return static_cast<bool>(e); });
}

void EnemiesManager::EditKillCount() {
  // The new-best sign does not depend on the counter's text being there.
  if (!alreadyReachBest && countEnemyKilled > maxKillEndLess) {
    // Latched so the sign is asked for once, on the first kill past the record: with a best of 40,
    // on kill 41.
    alreadyReachBest = true;
    if (UIController* ui = uiC ? uiC.get() : UIController::Instance.get()) ui->DisplayBestEndless();
  }
  mb::Text* text = textCountKills.get();
  if (!text) return;
  text->setText("歼敌数：" + std::to_string(countEnemyKilled));
  // Finishes the last growth first, so quick kills do not leave two growth tweens pulling at the
  // same scale.
  idScaleKills.complete();
  mb::Transform& t = text->transform();
  mb::TweenManager& tweens = engine().tweens();
  idScaleKills = tweens.scale(t, 1.1f, 0.05f).onComplete([&t, &tweens] { tweens.scale(t, 1.f, 0.05f); });
}

void EnemiesManager::DestroyAll() {
  // Walks a copy, so a Dance that changes the list cannot invalidate the loop.
  for (const mb::Ref<EnemyBehaviour>& enemy : std::vector<mb::Ref<EnemyBehaviour>>(listEnnemies))
    if (EnemyBehaviour* e = enemy.get()) e->Dance();
  for (const OptiList& opti : optiListEnemy)
    for (const mb::Ref<mb::Animator>& a : opti.anims)
      if (mb::Animator* animator = a.get()) {
        animator->setBool("Run", false);
        animator->setTrigger("Dance");
      }
  listEnnemies.clear();
}

void EnemiesManager::KilLAllUnit() {
  // Takes the front entry each time instead of iterating, because Die may remove entries from the
  // list.
  while (!listEnnemies.empty()) {
    EnemyBehaviour* first = listEnnemies.front().get();
    if (!first) {
      listEnnemies.erase(listEnnemies.begin());
      continue;
    }
    // Afterwards the pointer is only compared, not dereferenced, so it does not matter if Die
    // destroyed the enemy.
    first->Die(false);
    // A dead enemy that was left listed must not stall the loop.
    if (!listEnnemies.empty() && listEnnemies.front().get() == first)
      listEnnemies.erase(listEnnemies.begin());
  }
}

glm::vec4 EnemiesManager::GetMaterialLife(int lvlLife) const {
  if (matLife.empty()) return glm::vec4(1.f);
  if (lvlLife <= 0) {
    mb::log::error("Soucis couleur enemy");
    return matLife.front();
  }
  // Levels past the last colour reuse it: with five colours, level 7 reads index 4.
  return matLife[static_cast<size_t>(std::min(lvlLife, static_cast<int>(matLife.size()))) - 1];
}

std::shared_ptr<mb::Material> EnemiesManager::getMatOpti(EnemyBehaviour::Type type, int lvlInit) const {
  const auto found = DicoOptiMat.find(type);
  if (found == DicoOptiMat.end()) {
    mb::log::error("No type : " + std::string(enemyTypeName(type)) + " in dico");
    return nullptr;
  }
  const auto& mats = found->second;
  if (mats.empty()) return nullptr;
  // Clamps at both ends, so level 0 quietly gives the first material. Callers must expect null for
  // an unknown type or an empty list.
  return mats[static_cast<size_t>(std::clamp(lvlInit, 1, static_cast<int>(mats.size()))) - 1];
}

void EnemiesManager::SetDicoSkin(const WorldScript& world) { SetDicoSkin(world.DicoUnitSkin); }

void EnemiesManager::SetDicoSkin(const std::map<EnemyBehaviour::Type, EnemySkin>& dicoSkinWorld) {
  for (const auto& [kind, skin] : dicoSkinWorld) {
    EnemySkin look = skin;
    // A world recolours a kind; the figure and its width stay the kind's default.
    if (const auto found = dicoSkin.find(kind); found != dicoSkin.end()) {
      look.bulk = found->second.record.bulk;
      look.look = found->second.record.look;
    }
    // A kind without a default is added just as the world describes it.
    dicoSkin[kind] = MakeSkinEnemyTemplate(look);
  }
}

const SkinEnemyTemplate* EnemiesManager::GetSkin(EnemyBehaviour::Type typeSkin) const {
  const auto found = dicoSkin.find(typeSkin);
  if (found == dicoSkin.end()) {
    mb::log::error("ERROR : no skin basic of type : " + std::string(enemyTypeName(typeSkin)));
    return nullptr;
  }
  // Points into the map, so a later SetDicoSkin changes the skin behind a pointer that was kept.
  return &found->second;
}

const SkinEnemyTemplate* EnemiesManager::GetSkinEndless(EnemyBehaviour::Type typeSkin) const {
  const auto found = dicoSkinEndLess.find(typeSkin);
  if (found == dicoSkinEndLess.end()) {
    mb::log::error("ERROR : no skin basic of type : " + std::string(enemyTypeName(typeSkin)));
    return nullptr;
  }
  return &found->second;
}

// The current world's skins are already in dicoSkin (SetDicoSkin runs when the world is set).
void EnemiesManager::SetOptiSkin(const WorldScript& /*world*/) { SkinOptiModels(); }

void EnemiesManager::SkinOptiModels() {
  mb::SceneManager& scenes = gameObject().scenes();
  for (OptiList& opti : optiListEnemy) {
    const SkinEnemyTemplate* skin = GetSkin(opti.typeEnemy);
    opti.anims.clear();
    for (size_t k = 0; k < opti.models.size(); ++k) {
      mb::GameObject* model = opti.models[k].get();
      if (!model) continue;
      // Copies the child list first, since destroying children may alter it. This runs even
      // without a skin, which leaves the model bare.
      for (mb::Transform* child : std::vector<mb::Transform*>(model->transform().children()))
        scenes.destroy(&child->gameObject());
      if (!skin) continue;
      mb::Transform& at = model->transform();
      mb::GameObject* made = skin->instantiate(scenes, at.position(), at.rotation(), &at);
      if (!made) continue;
      SkinEnemy* look = made->getComponent<SkinEnemy>();
      if (!look) continue;
      // Models skipped above add no entry, so an index in anims need not match the one in models.
      opti.anims.push_back(look->animSkin);
      if (mb::Animator* a = look->animSkin.get()) a->setBool("Run", true);
      // Slot k shows life level k + 1, so the first model gets the colour of level 1.
      look->Recolor(GetMaterialLife(static_cast<int>(k) + 1));
    }
  }
}
