#include "enemies/EnemiesManager.h"

#include <algorithm>

#include "economy/Extender.h"
#include "flow/GameManager_Game.h"
#include "flow/WaveScript.h"
#include "platform/log.h"
#include "screens/UIController.h"

void EnemiesManager::Awake() {
  instance = this;
  listEnemies.clear();
  for (const EnemyTemplate& prefab : enemy_Template)
    if (!dicoEnemies.contains(prefab.record.type)) dicoEnemies.emplace(prefab.record.type, prefab);
}

void EnemiesManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void EnemiesManager::SetDicoSkin(const WorldScript& world) { SetDicoSkin(world.DicoUnitSkin); }

void EnemiesManager::SetDicoSkin(const std::map<EnemyBehaviour::Type, EnemySkin>& dicoSkinWorld) {
  for (const auto& [kind, skin] : dicoSkinWorld) dicoSkin[kind] = skin;
}

void EnemiesManager::SetOptiSkin(const WorldScript& world) {
  dicoSkinOpti.clear();
  for (const auto& [kind, skin] : dicoSkin) dicoSkinOpti[kind] = skin;
  for (const auto& [kind, skin] : world.DicoUnitSkin) dicoSkinOpti[kind] = skin;
}

void EnemiesManager::Spawn(WaveScript& wave) {
  wave.InitEnemies(lifeDisplayEnemies);
  maxEnemyWave = static_cast<int>(wave.listEnemies.size());
}

bool EnemiesManager::Spawn(int countSpawn, int countlvl, int lvlUnit) {
  const int levels = static_cast<int>(matLife.size());
  const auto found = dicoEnemies.find(EnemyBehaviour::Type::Normal);
  if (found == dicoEnemies.end()) {
    mb::log::error("Spawn : no enemy template of type Normal");
  } else if (!SpawnMesh) {
    mb::log::error("Spawn : no spawn area");
  } else {
    const int top = std::max(levels, 1);
    for (int i = 0; i < countlvl; ++i)
      SpawnOne(found->second, Extender::GetRandomPointInAPlane(*SpawnMesh) + glm::vec3(0.f, 0.f, 2.5f),
               std::clamp(lvlUnit, 1, top));
    // The weaker part of the batch stands further back.
    for (int i = 0; i < countSpawn - countlvl; ++i)
      SpawnOne(found->second, Extender::GetRandomPointInAPlane(*SpawnMesh) + glm::vec3(0.f, 0.f, 5.f),
               std::clamp(lvlUnit - 1, 1, top));
  }
  return levels < lvlUnit;
}

void EnemiesManager::SpawnOne(const EnemyTemplate& prefab, glm::vec3 position, int lifeLevel) {
  mb::GameObject* go = prefab.instantiate(gameObject().scenes(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
  if (!go) return;
  EnemyBehaviour* enemy = go->getComponent<EnemyBehaviour>();
  if (!enemy) return;
  enemy->lifeLevelInit = lifeLevel;
  enemy->Init(lifeDisplayEnemies);
}

void EnemiesManager::Register(EnemyBehaviour& enemy) {
  if (std::find(listEnemies.begin(), listEnemies.end(), &enemy) != listEnemies.end()) {
    mb::log::error("AlreadyContain");
    return;
  }
  listEnemies.emplace_back(&enemy);
}

void EnemiesManager::UnRegister(EnemyBehaviour& enemy) {
  const auto it = std::find(listEnemies.begin(), listEnemies.end(), &enemy);
  if (it != listEnemies.end()) {
    countKill += 1;
    if (UIController* ui = UIController::Instance.get()) ui->EditJauge(countKill);
    listEnemies.erase(it);
  }
  if (!IsListEmpty()) return;
  GameManager_Game* game = GameManager_Game::Get();
  // An endless run ends only when the base falls.
  if (game && !game->endless && game->CurrentGameState == GameState::IN_GAME) game->EndGame(true);
}

bool EnemiesManager::IsListEmpty() const {
  return std::none_of(listEnemies.begin(), listEnemies.end(),
                      [](const mb::Ref<EnemyBehaviour>& e) { return static_cast<bool>(e); });
}

void EnemiesManager::DestroyAll() { listEnemies.clear(); }

void EnemiesManager::KilLAllUnit() {
  while (!listEnemies.empty()) {
    EnemyBehaviour* first = listEnemies.front().get();
    if (!first) {
      listEnemies.erase(listEnemies.begin());
      continue;
    }
    first->Die();
    // A dying enemy that was somehow not listed any more must not stall the loop.
    if (!listEnemies.empty() && listEnemies.front().get() == first) listEnemies.erase(listEnemies.begin());
  }
}

glm::vec4 EnemiesManager::GetMaterialLife(int lvlLife) const {
  if (matLife.empty()) return glm::vec4(1.f);
  if (lvlLife <= 0) {
    mb::log::error("Soucis couleur enemy");
    return matLife.front();
  }
  return matLife[static_cast<size_t>(std::min(lvlLife, static_cast<int>(matLife.size()))) - 1];
}
