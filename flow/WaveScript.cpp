/*
 * Measures a wave's power and raises its enemies toward a target. The measure is total life over
 * depth, and strengthening repeats one raise and one new measure until the target is met or no
 * enemy can rise.
 */
#include "flow/WaveScript.h"

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyBehaviour.h"

void WaveScript::InitEnemies(bool lifeBarOn) {
  GetEnemiesInChildren();
  for (const mb::Ref<EnemyBehaviour>& enemy : listEnemies)
    if (enemy) enemy->Init(lifeBarOn);
}

void WaveScript::GetEnemiesInChildren() {
  listEnemies.clear();
  for (EnemyBehaviour* enemy : gameObject().getComponentsInChildren<EnemyBehaviour>())
    listEnemies.emplace_back(enemy);
}

void WaveScript::CalculateWavePower() {
  GetEnemiesInChildren();
  WaveTotalHP = 0.f;
  WaveIntensity = 0.f;
  float depth = 0.f;
  for (const mb::Ref<EnemyBehaviour>& enemy : listEnemies) {
    WaveTotalHP += enemy->lifePointMax * static_cast<float>(enemy->lifeLevelInit);
    // The deepest enemy sets the depth. Life 100 at level 1 with z 4, and life 100 at level 2 with
    // z 10, give 300 / 10 = 30.
    const float z = enemy->transform().localPosition().z;
    if (z > depth) depth = z;
  }
  // Depth 0 gives an infinite (or, without life, undefined) power: such a wave is never raised.
  WaveIntensity = WaveTotalHP / depth;
}

// The first comparison uses the WaveIntensity already stored, such as the one BuildWave copied.
// With no registry there are no buckets, so nothing rises.
void WaveScript::IncrementPower(float powerToReach) {
  GetEnemiesInChildren();
  const EnemiesManager* registry = EnemiesManager::instance.get();
  const size_t levels = registry ? registry->matLife.size() : 0;
  ListLevelEnemy.assign(levels, {});
  for (const mb::Ref<EnemyBehaviour>& enemy : listEnemies) {
    if (enemy->typeEnemy == EnemyBehaviour::Type::BOSS) continue;  // its life is its own, not a level's
    const int bucket = enemy->lifeLevelInit - 1;
    if (bucket >= 0 && static_cast<size_t>(bucket) < levels)
      ListLevelEnemy[static_cast<size_t>(bucket)].push_back(enemy);
  }
  while (WaveIntensity < powerToReach && LVLUPOneEnemie()) CalculateWavePower();
}

// Raised enemies join the back of the next bucket, so a whole level rises before the next one
// starts: [A, B], [C] becomes [B], [C, A], then [], [C, A, B].
bool WaveScript::LVLUPOneEnemie() {
  for (size_t level = 0; level < ListLevelEnemy.size(); ++level) {
    auto& bucket = ListLevelEnemy[level];
    if (bucket.empty()) continue;
    if (level + 1 == ListLevelEnemy.size()) return false;  // every enemy is at the top level
    mb::Ref<EnemyBehaviour> enemy = bucket.front();
    bucket.erase(bucket.begin());
    if (enemy) enemy->LevelUp();
    ListLevelEnemy[level + 1].push_back(enemy);
    return true;
  }
  return false;
}
