#include "enemies/EnemyBehaviour.h"

#include "economy/CurrencyManager.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyModel.h"

void EnemyBehaviour::Init(bool lifeBarOn) {
  lifeBar = lifeBarOn;
  initialised_ = true;
  ApplyLifeColor();
  if (EnemiesManager* registry = EnemiesManager::instance.get()) registry->Register(*this);
}

void EnemyBehaviour::LevelUp() {
  lifeLevelInit += 1;
  if (initialised_) ApplyLifeColor();
}

void EnemyBehaviour::Die() {
  if (dead_) return;
  dead_ = true;
  current_State = State::DEAD;
  if (CurrencyManager* coins = CurrencyManager::Instance.get())
    coins->AddTMPCurrency(coinValue * static_cast<float>(lifeLevelInit));
  if (EnemiesManager* registry = EnemiesManager::instance.get()) registry->UnRegister(*this);
  gameObject().scenes().destroy(&gameObject());
}

// Placeholder damage until enemies take hits: any hit that empties the life kills.
void EnemyBehaviour::GetHit(Unit&) {}
void EnemyBehaviour::GetHit(float dmg) {
  currentLifePoint -= dmg;
  if (currentLifePoint <= 0.f) Die();
}
void EnemyBehaviour::GetHitExplosion(float dmg, mb::Transform&, float, float, bool) { GetHit(dmg); }

void EnemyBehaviour::ApplyLifeColor() {
  mb::MeshRenderer* renderer = model.get();
  if (!renderer) return;
  const EnemiesManager* registry = EnemiesManager::instance.get();
  renderer->setTint(EnemyModel::Body, registry ? registry->GetMaterialLife(lifeLevelInit)
                                               : EnemyModel::lifeLevelColor(lifeLevelInit - 1));
}

std::string_view enemyTypeName(EnemyBehaviour::Type type) {
  switch (type) {
    case EnemyBehaviour::Type::Normal:
      return "Normal";
  }
  return "Normal";
}

bool enemyTypeFromName(std::string_view name, EnemyBehaviour::Type& out) {
  if (name == "Normal") {
    out = EnemyBehaviour::Type::Normal;
    return true;
  }
  return false;
}
