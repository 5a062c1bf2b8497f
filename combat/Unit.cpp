/*
 * Runs a soldier's life on the field: its place on a tile, being carried and dropped, merging,
 * selling, star-based stats and the recoil when it fires. A carry goes from PickUp() through
 * UpdateCarrying() on each Update() to Release(), which picks between sale, move, merge and swap.
 * tileOnIt keeps pointing at the home tile during the carry, so a refused drop can slide the unit
 * back. Stats are recomputed from the authored base values and the star count, so the base fields
 * must be filled before SetStats() runs.
 */
#include "combat/Unit.h"

#include <cmath>

#include "combat/ShotSounds.h"
#include "field/Controller.h"
#include "field/FieldCase.h"
#include "field/FieldLinks.h"
#include "field/FieldManager.h"
#include "field/UnitStars.h"
#include "field/UnitsManager.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"

namespace {

// GLM's constructor takes w first, so this is the identity rotation.
constexpr glm::quat kUnrotated{1.f, 0.f, 0.f, 0.f};

void setColliders(mb::GameObject& go, bool on) {
  for (mb::Collider* c : go.getComponents<mb::Collider>()) c->setEnabled(on);
}

}  // namespace

void Unit::ApplyData(const UnitData& d) {
  static_cast<UnitData&>(*this) = d;
  rangeInit = d.baseRange;
  fireRateInit = d.baseFireDelay;
  damageInit = d.baseDamage;
  rangeLVLUPMultiplicator = d.rangeLVLUP;
  FireRateLVLUPMultiplicator = d.fireRateLVLUP;
  DamageLVLUPMultiplicator = d.damageLVLUP;
  SetStats(d.priceUnit);
  EditRange(0);
}

void Unit::Awake() {
  SetPowerUnit();
  InitStars();
}

// Awake() and Init() may both run: InitStars() returns at once when the stars exist, and
// SetPowerUnit() recomputes from scratch.
void Unit::Init() {
  CharacterBehaviour::Init();
  InitStars();
  SetPowerUnit();
}

void Unit::Update() {
  CharacterBehaviour::Update();
  if (movingUnit) UpdateCarrying();
}

// --- placement

void Unit::RegisterTile(FieldCase& tile) { tileOnIt = &tile; }

void Unit::Spawn(bool start) {
  mb::Transform& t = transform();
  if (start) {
    t.setLocalScale(glm::vec3(1.f));
    return;
  }
  engine().tweens().scale(t, 1.f, 0.2f).setEase(mb::Ease::OutBack);
  UnitsManager* units = UnitsManager::instance.get();
  if (units && units->spawnUnitParticules.valid())
    units->spawnUnitParticules.instantiate(engine().scenes(), t.position() + glm::vec3(0.f, 0.5f, 0.f),
                                           kUnrotated);
}

void Unit::ChangeTile(FieldCase& tile, bool switchON) {
  // With switchON set the old tile is left alone, because in a swap another unit has just
  // registered there and unregistering would undo that.
  if (tileOnIt && !switchON) tileOnIt->UnRegister();
  tileOnIt = &tile;
  tile.Register(*this);
}

void Unit::MoveUnitToCase(FieldCase& tile) {
  ChangeTile(tile, true);
  engine().tweens().move(transform(), tile.transform().position(), 0.2f);
}

void Unit::SwitchTiles(FieldCase& tile) {
  FieldCase* mine = tileOnIt.get();
  // When A from tile 1 is dropped on B on tile 2, B registers on tile 1 first, then A on tile 2.
  // A's own tile is read before either change.
  if (Unit* other = tile.unitOnIt.get(); other && mine) other->MoveUnitToCase(*mine);
  ChangeTile(tile, true);
}

bool Unit::CheckSameUnit(const Unit* other) const {
  return other && other->IDUnit == IDUnit && other->lvlUnit == lvlUnit && other->lvlStars == lvlStars;
}

// --- merging

void Unit::MergeToUnit(Unit& target) {
  UnitsManager* units = UnitsManager::instance.get();
  if (!units || !units->CanbeUpgrade(*this)) return;
  // Taken before Upgrade(), which may clear the target's tile when a unit of the next level
  // replaces it.
  FieldCase* targetCase = target.tileOnIt.get();
  target.Upgrade();
  if (tileOnIt) tileOnIt->UnRegister();
  // Only the pointer changes, without Register(): Release() uses it to slide this unit onto the
  // target before it is destroyed.
  tileOnIt = targetCase;
  // Gone in 0.2 s: nobody may lift it meanwhile.
  setColliders(gameObject(), false);
  if (GameManager_Game* gm = FieldGame()) gm->CheckCanBuy(false);
  engine().scenes().destroy(&gameObject(), 0.2f);
}

void Unit::Upgrade() {
  VibrationManager::VibrateSuccess();
  GameManager_Game* gm = FieldGame();
  if (gm && gm->Tuto2Menu)
    if (UIController* ui = UIController::Instance.get()) ui->DisplayTuToMenuStep(5);
  PlayOwnSound("MergeUnit");
  // Raised before the steps below, which work from the new count; taken back further down if no
  // unit of the next level can be made.
  ++lvlStars;
  FieldManager* field = FieldManager::instance.get();
  if (lvlStars <= maxStars) {
    if (currentStars) currentStars->ChangeLevel(lvlStars);
    if (field) field->MergeEffect(transform().position(), true, lvlStars);
    engine().tweens().scale(transform(), 1.3f, 0.1f).setLoops(2, mb::LoopType::Yoyo);
    if (tileOnIt) tileOnIt->UpdateData();
    // The price doubles with each star, 100 becoming 200 and then 400. SetStats() resets the range
    // without the tile's bonus, so EditRange() must follow it.
    SetStats(priceUnit * 2.f);
    EditRange(tileOnIt ? tileOnIt->rangeToAdd : 0);
    SetPowerUnit();
    return;
  }
  // Past the last star: a unit of the next level takes the case.
  UnitsManager* units = UnitsManager::instance.get();
  const UnitTemplate* next = units ? units->GetUnit(IDUnit, lvlUnit + 1, 1) : nullptr;
  FieldCase* tile = tileOnIt.get();
  if (!next || !tile || !field) {
    --lvlStars;
    return;
  }
  tile->UnRegister();
  tileOnIt.reset();
  field->CreateUnitOnTile(next, *tile, true, false);
  engine().scenes().destroy(&gameObject());
}

void Unit::RemoveUnit() {
  // Only the unit that the tile itself names may clear it, so a tile already given to another unit
  // stays occupied.
  if (tileOnIt && tileOnIt->unitOnIt.get() == this) tileOnIt->UnRegister();
  tileOnIt.reset();
  if (GameManager_Game* gm = FieldGame()) {
    gm->CheckCanBuy(false);
    gm->CheckPriceALL();
  }
  engine().scenes().destroy(&gameObject());
}

void Unit::GoToBin(bool Sell) {
  if (tileOnIt && tileOnIt->unitOnIt.get() == this) tileOnIt->UnRegister();
  tileOnIt.reset();
  setColliders(gameObject(), false);
  GameManager_Game* gm = FieldGame();
  mb::TweenManager& tw = engine().tweens();
  if (gm && gm->BinObj) tw.move(transform(), gm->BinObj->transform().position(), 0.2f);
  mb::GameObject* go = &gameObject();
  tw.scale(transform(), 0.f, 0.2f).onComplete([go] { go->scenes().destroy(go); });
  if (Sell) {
    if (gm) gm->SellUnit(*this);
  } else {
    SoundManager::Play("SellUnit", 1.f);
  }
  VibrationManager::VibrateMedium();
  if (gm) gm->CheckCanBuy(false);
}

// --- carrying

void Unit::PlayOwnSound(const char* clip) {
  if (!audioSources.empty() && audioSources.front())
    SoundManager::Play(clip, audioSources.front().get(), 1.f);
}

void Unit::PickUp(mb::Transform& target) {
  PlayOwnSound("PickUpUnit");
  VibrationManager::VibrateMedium();
  canShoot = false;
  movingUnit = true;
  targetToFollow = &target;
  // Only the models are raised; the root keeps its own height, and it is the root that follows the
  // target and starts the rays.
  for (auto& model : models)
    if (model) engine().tweens().localMoveY(*model, 2.f, 0.2f).setEase(mb::Ease::OutBack);
  UnitsManager* units = UnitsManager::instance.get();
  FieldManager* field = FieldManager::instance.get();
  if (units && field && tileOnIt && units->CanbeUpgrade(*this)) field->DisplayHelpMerge(*tileOnIt);
}

void Unit::UnDisplayOverIt() {
  if (tileOverIt) tileOverIt->DisplayOverIT(false);
  tileOverIt.reset();
}

void Unit::UpdateCarrying() {
  mb::Transform& t = transform();
  // Each call closes a fifth of the remaining gap: 1, then 0.8, then 0.64.
  if (targetToFollow) t.setPosition(t.position() + (targetToFollow->position() - t.position()) * 0.2f);
  mb::Physics& physics = mb::Physics::of(engine());
  const glm::vec3 down{0.f, -1.f, 0.f};
  // The bin is tested first and wins over any tile beneath it; goingToBIN makes BinSelect() run
  // only when the state changes.
  if (auto over = physics.raycast({t.position() + glm::vec3(0.f, 10.f, 0.f), down}, mb::Physics::kInfinity,
                                  FieldBinMask())) {
    hit = *over;
    UnDisplayOverIt();
    if (!goingToBIN) {
      goingToBIN = true;
      if (GameManager_Game* gm = FieldGame()) gm->BinSelect(true);
    }
    return;
  }
  if (goingToBIN) {
    goingToBIN = false;
    if (GameManager_Game* gm = FieldGame()) gm->BinSelect(false);
  }
  FieldCase* under = nullptr;
  if (auto onCase = physics.raycast({t.position() + glm::vec3(0.f, 1.f, 0.f), down}, mb::Physics::kInfinity,
                                    FieldTilesMask())) {
    hit = *onCase;
    under = onCase->collider->gameObject().getComponentInParent<FieldCase>();
  }
  if (under && !under->isLock) {
    if (tileOverIt.get() == under) return;
    UnDisplayOverIt();
    tileOverIt = under;
    under->DisplayOverIT(true);
  } else {
    UnDisplayOverIt();
  }
}

void Unit::Release() {
  if (FieldManager* field = FieldManager::instance.get()) field->UnDisplayHelpMerge();
  UnDisplayOverIt();
  targetToFollow.reset();
  movingUnit = false;
  for (auto& model : models)
    if (model) engine().tweens().localMoveY(*model, 0.f, 0.2f).setEase(mb::Ease::OutBack);
  if (goingToBIN) {
    GoToBin(true);
    return;
  }
  mb::Transform& t = transform();
  FieldCase* under = nullptr;
  if (auto onCase =
          mb::Physics::of(engine()).raycast({t.position() + glm::vec3(0.f, 1.f, 0.f), {0.f, -1.f, 0.f}},
                                            mb::Physics::kInfinity, FieldTilesMask())) {
    hit = *onCase;
    under = onCase->collider->gameObject().getComponentInParent<FieldCase>();
  }
  if (under && !under->isLock) {
    // An empty tile means a plain move, an identical unit a merge, a different one a swap. Dropped
    // on its own tile, the unit matches no branch and slides home, as it does over a locked tile
    // or none at all.
    Unit* other = under->unitOnIt.get();
    if (!other) {
      ChangeTile(*under, false);
    } else if (under != tileOnIt.get() && other != this) {
      if (CheckSameUnit(other)) {
        MergeToUnit(*other);
        canShoot = true;
        // This is the target's tile after a merge, or the unit's own if MergeToUnit() refused.
        if (tileOnIt) engine().tweens().move(t, tileOnIt->transform().position(), 0.1f);
        return;
      }
      SwitchTiles(*under);
    }
  }
  canShoot = true;
  VibrationManager::VibrateMedium();
  PlayOwnSound("DropUnit");
  if (tileOnIt) engine().tweens().move(t, tileOnIt->transform().position(), 0.1f);
}

// --- catalogue data

void Unit::SetData(int id, int level, int stars, typeGetUnit how) {
  IDUnit = id;
  lvlUnit = level;
  lvlStars = stars;
  howToGet = how;
  UnitsManager* units = UnitsManager::instance.get();
  // Runs after the id, level and stars are stored, since the price lookup is handed this unit and
  // the stats depend on its stars. Without a manager the old price stays.
  SetStats(units ? static_cast<float>(units->GetPriceUnit(*this)) : priceUnit);
}

namespace {
// One star gives the base value, and each further star multiplies once more: 10 with factor 1.5 at
// three stars is 10 * 1.5^2 = 22.5. For the fire rate, which is a delay, a factor below 1 means
// faster shots.
float byStars(float init, float factor, int stars) {
  return init * static_cast<float>(std::pow(static_cast<double>(factor), static_cast<double>(stars - 1)));
}
}  // namespace

void Unit::SetStats(float price) {
  priceUnit = price;
  currentRange = byStars(rangeInit, rangeLVLUPMultiplicator, lvlStars);
  currentFireRate = byStars(fireRateInit, FireRateLVLUPMultiplicator, lvlStars);
  currentDamage = byStars(damageInit, DamageLVLUPMultiplicator, lvlStars);
}

void Unit::EditRange(int toAdd) {
  // Recomputed from the base, so repeated calls replace the tile bonus instead of stacking it.
  currentRange = static_cast<float>(toAdd) + byStars(rangeInit, rangeLVLUPMultiplicator, lvlStars);
}

float Unit::GetMultiplicateurHowToGetUnit() const {
  switch (howToGet) {
    case typeGetUnit::Buy:
      return 10.f;
    case typeGetUnit::Premium:
      return 10000.f;
    case typeGetUnit::None:
      break;
  }
  return 1.f;
}

void Unit::SetPowerUnit() {
  // The level is the exponent, so it soon outweighs the id. Two stars, level 3, id 4 and Buy give
  // (20^3 + 5) * 10 = 80050.
  powerUnit = static_cast<float>((std::pow(10.0 * lvlStars, static_cast<double>(lvlUnit)) + IDUnit + 1) *
                                 GetMultiplicateurHowToGetUnit());
}

void Unit::InitStars() {
  if (currentStars) return;
  UnitsManager* units = UnitsManager::instance.get();
  if (!units || !units->starsTemplate.valid()) return;
  mb::Transform* parent = pivotStars.get();
  if (!parent && !models.empty()) parent = models.front().get();
  if (!parent) parent = &transform();
  mb::GameObject* go = units->starsTemplate.instantiate(engine().scenes(), parent);
  if (!go) return;
  go->transform().setPosition(pivotStars ? pivotStars->position() : transform().position());
  UnitStars* stars = go->getComponent<UnitStars>();
  if (!stars) return;
  currentStars = stars;
  if (howToGet == typeGetUnit::Premium)
    stars->SetRankPremium();
  else
    stars->InitStarsRank(lvlStars, lvlUnit);
  go->transform().setLocalScale(glm::vec3(0.f));
  stars->Display(true);
}

// --- the fight

void Unit::Shoot() {
  CharacterBehaviour::Shoot();
  mb::Transform& t = transform();
  if (powerShootBack > 0.f && current_Transform_Target) {
    glm::vec3 toTarget = current_Transform_Target->position() - t.position();
    toTarget.y = t.position().y;
    // Normalising a zero vector would give NaN, so a near-zero one becomes a zero direction and
    // causes no kick.
    directionTarget = glm::dot(toTarget, toTarget) > 1e-12f ? glm::normalize(toTarget) : glm::vec3(0.f);
    recoil_.resize(models.size());
    for (size_t i = 0; i < models.size(); ++i) {
      mb::Transform* model = models[i].get();
      if (!model) continue;
      // The last kick ends where it began, so kicks never drift the soldier.
      recoil_[i].kill(true);
      // localPosition() is read after the kill has put the model back at rest; the two yoyo loops
      // push it away and return it within 0.2 s.
      recoil_[i] = engine()
                       .tweens()
                       .localMove(*model, model->localPosition() - powerShootBack * directionTarget, 0.1f)
                       .setLoops(2, mb::LoopType::Yoyo);
    }
  }
  if (!manageOwnSound)
    for (auto& source : audioSources) ShotSounds::PlaySoundShot(unitEnum, source.get());
}

void Unit::ReadyToFight() {
  CharacterBehaviour::ReadyToFight();
  readyToFight = true;
  canShoot = true;
  Controller* input = Controller::instance.get();
  const bool knownGame = gm || GameManager_Game::Get();
  if (knownGame && currentStars && !(input && input->canMergeInGame))
    engine().tweens().scale(currentStars->transform(), 0.f, 0.1f);
  // currentFireRate is a delay, so halving it doubles the rate: 0.8 s becomes 0.4 s. A later
  // SetStats() overwrites this.
  if (fireRateBonusActive && fireRateBonusActive()) currentFireRate *= 0.5f;
}
