/*
 * Runs the grid of cases: restores the saved army, places and replaces units, plays merge effects
 * and answers questions about who stands where. Awake numbers the cases, and Init then lets each
 * one restore itself and counts the open ones. New units of every origin pass through PlaceClone,
 * which builds the object and ties unit and case to each other. Most queries walk listFieldCase in
 * index order and skip null entries, so the order of that list decides ties and which free case is
 * filled first.
 */
#include "field/FieldManager.h"

#include <climits>
#include <string>

#include "field/FieldCase.h"
#include "field/FieldLinks.h"
#include "field/UnitsManager.h"
#include "hero/Hero.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/StoreFlags.h"
#include "settings/VibrationManager.h"

// The position in the list becomes the case's Index and so part of its storage keys. Reordering
// listFieldCase would move saved units to other cases; a null entry still uses up its number.
void FieldManager::Awake() {
  instance = this;
  for (size_t i = 0; i < listFieldCase.size(); ++i)
    if (FieldCase* c = listFieldCase[i].get()) c->Index = static_cast<int>(i);
}

void FieldManager::OnDestroy() {
  // Clears the shared reference only if it still points here, so a manager that has since taken
  // over is not lost.
  if (instance.get() == this) instance.reset();
}

void FieldManager::Init() {
  gm = FieldGame();
  UnitM = UnitsManager::instance;
  mb::PrefsBatch batch;  // the restored army is written back in one go
  for (auto& ref : listFieldCase) {
    FieldCase* c = ref.get();
    if (!c) continue;
    c->InitUnitOnCase();
    // Counted after InitUnitOnCase, which settles isLock. The count is added to and not reset, so
    // Init is meant to run once per manager.
    if (!c->isLock) ++countUnlock;
  }
}

// The restore path, called by FieldCase. The last argument marks a start-up placement, which skips
// the vibration; false tells the case to clear its keys.
bool FieldManager::SpawnUnitCase(int id, int level, int stars, FieldCase& tile) {
  UnitsManager* units = UnitsManager::instance.get();
  if (!units) return false;
  return CreateUnitOnTile(units->GetUnit(id, level, stars), tile, false, true);
}

FieldCase* FieldManager::FirstFreeCase() const {
  for (const auto& ref : listFieldCase)
    if (FieldCase* c = ref.get(); c && !c->isLock && !c->unitOnIt) return c;
  return nullptr;
}

namespace {
// The first free case, or nullptr after the log line a full field gives.
FieldCase* freeCaseOrLog(const FieldManager& field) {
  FieldCase* free = field.FirstFreeCase();
  if (!free) mb::log::error("No Place left");
  return free;
}
}  // namespace

void FieldManager::SpawnUnit(int index, int lvlUnit, int lvlStarUnit) {
  FieldCase* free = freeCaseOrLog(*this);
  UnitsManager* units = UnitsManager::instance.get();
  if (free && units) CreateUnitOnTile(units->GetUnit(index, lvlUnit, lvlStarUnit), *free, false, false);
}

void FieldManager::SpawnUnitRandom(int indexLevel, int lvlStar) {
  FieldCase* free = freeCaseOrLog(*this);
  UnitsManager* units = UnitsManager::instance.get();
  // With no free case nothing is drawn, so the draw's counters do not move.
  if (free && units) CreateUnitOnTile(units->GetRandomUnitLevel(indexLevel, lvlStar), *free, false, false);
}

void FieldManager::SpawnUnitPremium(int id) {
  UnitsManager* units = UnitsManager::instance.get();
  if (!units) return;
  mb::PrefsBatch batch;  // the replaced unit's case and the new one's are saved together
  const UnitTemplate* unit = units->GetUnit(id, 1, 1);
  // A premium unit is never turned away for lack of room: with no free case it takes the place of
  // the weakest unit.
  if (FieldCase* free = FirstFreeCase()) {
    CreateUnitOnTile(unit, *free, false, false);
  } else if (FieldCase* weakest = GetCaseLowerUnit()) {
    ChangeUnitFieldCase(unit, *weakest);
  }
  // Run after placement so that both checks see the field with the new unit on it.
  if (GameManager_Game* game = FieldGame()) game->CheckCanBuy(false);
  if (Hero* hero = Hero::instance.get()) hero->CheckIfUpgradeAvailable();
}

Unit* FieldManager::PlaceClone(const UnitTemplate& unit, FieldCase& tile, bool startGame) {
  mb::GameObject* go = unit.instantiate(engine().scenes(), tile.transform().position(),
                                        glm::quat(1.f, 0.f, 0.f, 0.f), &transform());
  if (!go) return nullptr;
  go->transform().setLocalScale(glm::vec3(0.f));
  Unit* clone = go->getComponent<Unit>();
  if (!clone) {
    mb::log::error("A unit template built an object without a Unit");
    engine().scenes().destroy(go);
    return nullptr;
  }
  clone->Spawn(startGame);
  mb::PrefsBatch batch;  // the case and the kind's first-seen flag together
  tile.Register(*clone);
  clone->RegisterTile(tile);
  // One flag per kind and level, stars left out: kind 4 at level 2 gives "Unit_4_2". The pop-up
  // therefore shows once for each level of a kind, also across sessions.
  const std::string seenKey =
      "Unit_" + std::to_string(unit.record.IDUnit) + "_" + std::to_string(unit.record.lvlUnit);
  if (!ReadFlag(seenKey, false)) {
    if (UIController* ui = UIController::Instance.get()) ui->UnlockUnitPopUP(unit);
    mb::PlayerPrefs::SetInt(seenKey, 1);
  }
  // A unit placed during the fight fires at once.
  if (FieldGameState() == GameState::IN_GAME) clone->ReadyToFight();
  return clone;
}

bool FieldManager::CreateUnitOnTile(const UnitTemplate* unit, FieldCase& tile, bool merge, bool startGame) {
  // A missing or invalid template fails before any vibration or change to the case.
  if (!unit || !unit->valid()) return false;
  if (!startGame) VibrationManager::VibrateMedium();
  if (!PlaceClone(*unit, tile, startGame)) return false;
  if (merge) {
    SoundManager::Play("MergeUnit", 1.f);
    // A merge made here is a rise in rank, so the star number is unused and passed as 0.
    MergeEffect(tile.transform().position(), false, 0);
  }
  return true;
}

void FieldManager::ChangeUnitFieldCase(const UnitTemplate* unit, FieldCase& tile) {
  // Checked before the old unit is removed, so a bad template leaves the case as it was.
  if (!unit || !unit->valid()) return;
  mb::PrefsBatch batch;
  if (Unit* old = tile.unitOnIt.get()) old->RemoveUnit();
  VibrationManager::VibrateMedium();
  PlaceClone(*unit, tile, false);
}

// Picks the case whose unit has the lower powerUnit. A case with a unit beats an empty or null
// one, and a tie goes to a: powers 30 and 20 give b, 20 and 20 give a.
FieldCase* FieldManager::GetLowerCase(FieldCase* a, FieldCase* b) const {
  Unit* ua = a ? a->unitOnIt.get() : nullptr;
  Unit* ub = b ? b->unitOnIt.get() : nullptr;
  if (!ua && !ub) return a;
  if (!ua) return b;
  if (ub && ua->powerUnit > ub->powerUnit) return b;
  return a;
}

// Folds GetLowerCase over the list, starting from the first entry whatever it holds. If no case
// has a unit the result is that first entry, which may be empty or null, so callers must check
// unitOnIt.
FieldCase* FieldManager::GetCaseLowerUnit() const {
  FieldCase* lowest = nullptr;
  bool first = true;
  for (const auto& ref : listFieldCase) {
    FieldCase* c = ref.get();
    if (first) {
      lowest = c;
      first = false;
      continue;
    }
    lowest = GetLowerCase(lowest, c);
  }
  return lowest;
}

void FieldManager::MergeEffect(glm::vec3 position, bool levelUpStar, int lvlStar) {
  mb::SceneManager& scenes = engine().scenes();
  // levelUpStar selects the pair: star effects with the new star count as text, or rank effects
  // with an empty text.
  const ParticleTemplate& burst = levelUpStar ? mergeLvlUpEffect : mergeRankUpEffect;
  const EffectUPTemplate& text = levelUpStar ? EffectLVLup : EffectRANKup;
  if (burst.valid()) burst.instantiate(scenes, position, mb::quatFromEuler(burst.record.euler));
  if (text.valid()) {
    mb::GameObject* go = text.instantiate(scenes, position, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (EffectUP* effect = go ? go->getComponent<EffectUP>() : nullptr)
      effect->PlayEffect(levelUpStar ? std::to_string(lvlStar) : std::string());
  }
}

void FieldManager::DisplayHelpMerge(FieldCase& tile) {
  Unit* unit = tile.unitOnIt.get();
  if (!unit || !InfoWhoMerge.valid()) return;
  for (const auto& ref : listFieldCase) {
    FieldCase* c = ref.get();
    if (!c || c == &tile || !unit->CheckSameUnit(c->unitOnIt.get())) continue;
    // Lifted slightly along the case's own up direction, clear of its origin.
    const glm::vec3 at = c->transform().position() + c->transform().up() * 0.01f;
    mb::GameObject* marker =
        InfoWhoMerge.instantiate(engine().scenes(), at, mb::quatFromEuler(InfoWhoMerge.record.euler));
    // Only markers remembered here can be removed later by UnDisplayHelpMerge.
    if (auto* ps = marker ? marker->getComponent<mb::ParticleSystem>() : nullptr) listLevelUp.emplace_back(ps);
  }
}

// The markers loop and have no lifetime of their own, so each DisplayHelpMerge needs this call
// after it; otherwise a second one would stack new markers on the old.
void FieldManager::UnDisplayHelpMerge() {
  for (auto& marker : listLevelUp)
    if (marker) engine().scenes().destroy(&marker->gameObject());
  listLevelUp.clear();
}

// Hiding applies to every case. When showing, displayUnlock set to true includes the locked cases
// as well; false shows only the open ones.
void FieldManager::DisplayField(bool display, bool displayUnlock) {
  for (auto& ref : listFieldCase) {
    FieldCase* c = ref.get();
    if (!c) continue;
    if (!display)
      c->DisplayCase(false);
    else if (!c->isLock || displayUnlock)
      c->DisplayCase(true);
  }
}

void FieldManager::StartGameField() {
  for (auto& ref : listFieldCase)
    if (FieldCase* c = ref.get(); c && c->unitOnIt) c->unitOnIt->ReadyToFight();
  for (auto& ref : listFieldCase)
    if (FieldCase* c = ref.get()) c->DisplayCase(false);
}

void FieldManager::DestroyUnit() {
  for (auto& ref : listFieldCase)
    if (FieldCase* c = ref.get(); c && c->unitOnIt) c->unitOnIt->Die();
}

bool FieldManager::HasFreePlace() const { return FirstFreeCase() != nullptr; }

// Locked cases are ignored. With no unit the result is INT_MAX, which callers must expect before
// doing arithmetic on it.
int FieldManager::UnitMinLvl() const {
  int lowest = INT_MAX;
  for (const auto& ref : listFieldCase)
    if (FieldCase* c = ref.get(); c && !c->isLock && c->unitOnIt && c->unitOnIt->lvlUnit < lowest)
      lowest = c->unitOnIt->lvlUnit;
  return lowest;
}

int FieldManager::UnitMinStarLvl() const {
  const Unit* lowest = nullptr;
  for (const auto& ref : listFieldCase) {
    FieldCase* c = ref.get();
    const Unit* u = c && !c->isLock ? c->unitOnIt.get() : nullptr;
    if (!u) continue;
    // Level is compared first and stars only break ties: a level 1 unit with 3 stars beats a level
    // 2 unit with 1 star, and the answer is 3.
    if (!lowest || u->lvlUnit < lowest->lvlUnit ||
        (u->lvlUnit == lowest->lvlUnit && u->lvlStars < lowest->lvlStars))
      lowest = u;
  }
  // With no unit the pop-up that asks still needs a star count: one.
  return lowest ? lowest->lvlStars : 1;
}

// Compares thresholds only and ignores isLock, so it tells whether that exact level opens a case,
// not whether one is still closed.
bool FieldManager::CheckUnlockCase(int levelIndex) const {
  for (const auto& ref : listFieldCase)
    if (FieldCase* c = ref.get(); c && c->lvlUnlock == levelIndex) return true;
  return false;
}

// Needs countUnlock from Init and listPosCam sorted by rising countField, because the last entry
// that fits wins. With steps at 4, 6 and 8 and 7 open cases, the second is chosen. The first entry
// serves as fallback even below its own count.
FieldManager::posCamFieldCount FieldManager::GetPosCam() {
  if (listPosCam.empty()) {
    mb::log::error("GROS SOUCIS");
    // Both poses are empty references here, so the caller has to test them.
    return {};
  }
  posCamFieldCount chosen = listPosCam.front();
  for (size_t i = 1; i < listPosCam.size(); ++i)
    if (countUnlock >= listPosCam[i].countField) chosen = listPosCam[i];
  return chosen;
}

FieldCase* FieldManager::IsUnitOnField(UnitEnum kind) const {
  for (const auto& ref : listFieldCase)
    if (FieldCase* c = ref.get(); c && c->unitOnIt && c->unitOnIt->unitEnum == kind) return c;
  return nullptr;
}

void FieldManager::DeleteUnitOnCase(FieldCase& tile) {
  if (Unit* u = tile.unitOnIt.get()) u->RemoveUnit();
}
