/*
 * Indexes the authored unit list by id, draws which kind a purchase gives, and works out buying
 * and sale prices. Init must run first: it fills dicoUnits with the known kinds and
 * dicoUnitsCanBuy with those on sale at the level, and restores the price step from storage. A
 * purchase goes through GetRandomUnitLevel, which draws an id and has configure stamp identity and
 * price on the entry's own template. SellUnit feeds back into the draw by making the sold kind
 * rarer for a while.
 */
#include "field/UnitsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "settings/StoreFlags.h"
#include "settings/StoredValue.h"

using mb::PlayerPrefs;

void UnitsManager::Awake() { instance = this; }

// A newer manager may already have taken the slot in Awake, and destroying the older one must not
// clear it.
void UnitsManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UnitsManager::Init(int levelIndex) {
  dicoUnits.clear();
  dicoUnitsCanBuy.clear();
  for (size_t i = 0; i < listUnits.size(); ++i) {
    const std::shared_ptr<ScriptableUnit>& entry = listUnits[i];
    if (!entry) continue;
    const int id = entry->IDUnit;
    // The first entry with an id wins; a duplicate is logged and still goes on to the buyable
    // check below.
    if (dicoUnits.count(id))
      mb::log::error("IDUnits : " + std::to_string(id) + " already used in total List");
    else
      dicoUnits[id] = entry;
    if (entry->howToGet != typeGetUnit::Buy || entry->waveUnlock > levelIndex) continue;
    // The flag is keyed by list position, so reordering listUnits would attach saved flags to
    // other kinds. The position stored below is read back as an id by GetIndexUnitToBuy, so a
    // buyable kind's position must equal its IDUnit.
    const std::string granted = KeyAlreadyUnlock(static_cast<int>(i));
    // The first purchase at the level where a kind unlocks returns that kind.
    if (entry->waveUnlock == levelIndex && !ReadFlag(granted, false)) {
      mb::PrefsBatch batch;
      PlayerPrefs::SetInt(Key_UnlockToGet, static_cast<int>(i));
      WriteFlag(granted, true);
    }
    if (dicoUnitsCanBuy.count(id))
      mb::log::error("IDUnits : " + std::to_string(id) + " already used in list ToBuy");
    else
      dicoUnitsCanBuy[id] = entry;
  }
  const int last = std::max(0, static_cast<int>(priceUnits.size()) - 1);
  indexPrice = ReadStoredInt(Key_IndexPrice, 0, 0, last);
  SetPrice();
}

// Returns the entry's own template, not a copy: the next call for the same kind and level
// overwrites its stars and price. Levels count from 1.
UnitTemplate* UnitsManager::configure(ScriptableUnit& entry, int level, int stars) {
  if (level < 1 || level > static_cast<int>(entry.levelUnit.size())) {
    mb::log::error("GetUnit : level " + std::to_string(level) + " out of range for unit " +
                   std::to_string(entry.IDUnit));
    return nullptr;
  }
  UnitTemplate& tpl = entry.levelUnit[static_cast<size_t>(level - 1)];
  const auto known = dicoUnits.find(entry.IDUnit);
  UnitData& d = tpl.record;
  d.IDUnit = entry.IDUnit;
  d.lvlUnit = level;
  d.lvlStars = stars;
  // With duplicate ids the buyable entry can differ from the one in dicoUnits, whose way of being
  // obtained takes precedence.
  d.howToGet = known != dicoUnits.end() ? known->second->howToGet : entry.howToGet;
  // Comes last because the price is computed from the level and stars just written.
  d.priceUnit = static_cast<float>(GetPriceUnit(d));
  return &tpl;
}

UnitTemplate* UnitsManager::GetUnit(int id, int level, int stars) {
  const auto it = dicoUnits.find(id);
  if (it == dicoUnits.end()) return nullptr;
  return configure(*it->second, level, stars);
}

ScriptableUnit* UnitsManager::GetScriptableUnit(int id) {
  const auto it = dicoUnits.find(id);
  if (it == dicoUnits.end()) {
    mb::log::error("GetScriptableUnit : " + std::to_string(id) + " not int the list");
    return nullptr;
  }
  return it->second.get();
}

UnitTemplate* UnitsManager::GetRandomUnitLevel(int level, int stars) {
  if (dicoUnitsCanBuy.empty()) {
    mb::log::error("GetRandomUnitLevel : dico Empty");
    return nullptr;
  }
  // There is one draw and no second try: if the drawn kind lacks the level, the result is nullptr.
  const int id = GetIndexUnitToBuy();
  const auto it = dicoUnitsCanBuy.find(id);
  if (it != dicoUnitsCanBuy.end() && static_cast<int>(it->second->levelUnit.size()) >= level)
    return GetUnitToBuy(id, level, stars);
  mb::log::error("Not Enought units in index " + std::to_string(id) + "(Level : " + std::to_string(level) + ")");
  return nullptr;
}

int UnitsManager::GetIndexUnitToBuy() {
  listIndex.clear();
  const int guaranteed =
      ReadStoredInt(Key_UnlockToGet, -1, -1, static_cast<int>(listUnits.size()) - 1, OutOfRange::Default);
  if (guaranteed != -1) {
    // Cleared before returning, so the guaranteed kind is given once.
    PlayerPrefs::SetInt(Key_UnlockToGet, -1);
    return guaranteed;
  }
  const int count = static_cast<int>(dicoUnitsCanBuy.size());
  const bool oneProba = OneProbaAvailable();
  for (int k = 0; k < count; ++k) {
    const auto it = dicoUnitsCanBuy.find(k);
    if (it == dicoUnitsCanBuy.end()) {
      mb::log::error("GetIndexUnitToBuy : buyable ids must run 0.." + std::to_string(count - 1) +
                     ", " + std::to_string(k) + " is missing");
      continue;
    }
    const int weight = std::max(0, it->second->probaToHave);
    if (k != unitJustSell || count == 1 || oneProba) {
      // Each id is repeated by its weight, so a uniform pick follows the weights. With two kinds
      // of weight 10 and one just sold, the list holds 3 and 10 entries, a 3 in 13 chance for the
      // sold one.
      listIndex.insert(listIndex.end(), static_cast<size_t>(weight), k);
      continue;
    }
    // The kind just sold comes back less often for the next four draws.
    listIndex.insert(listIndex.end(), static_cast<size_t>(weight / 3), k);
    // The counter starts at 0 and rises on three draws; the fourth finds 3 and lifts the penalty.
    if (counterGetUnit > 2) {
      unitJustSell = -1;
      counterGetUnit = 0;
    } else {
      ++counterGetUnit;
    }
  }
  if (listIndex.empty()) {
    mb::log::error("GetIndexUnitToBuy : every buyable kind has weight 0");
    return 0;
  }
  return listIndex[static_cast<size_t>(engine().random().range(0, static_cast<int>(listIndex.size())))];
}

UnitTemplate* UnitsManager::GetUnitToBuy(int id, int level, int stars) {
  const auto it = dicoUnitsCanBuy.find(id);
  if (it == dicoUnitsCanBuy.end()) return nullptr;
  return configure(*it->second, level, stars);
}

// True for no weighted kind as well as for one. The sale penalty is then skipped, since there is
// no other kind to favour.
bool UnitsManager::OneProbaAvailable() const {
  int weighted = 0;
  for (const auto& [id, entry] : dicoUnitsCanBuy)
    if (entry->probaToHave > 0) ++weighted;
  return weighted < 2;
}

std::vector<UnitTemplate*> UnitsManager::GetAllUnitsAvailableToBuy(int level) {
  std::vector<UnitTemplate*> out;
  if (level < 1) return out;
  const int count = static_cast<int>(dicoUnitsCanBuy.size());
  for (int k = 0; k < count; ++k) {
    const auto it = dicoUnitsCanBuy.find(k);
    if (it == dicoUnitsCanBuy.end() || static_cast<int>(it->second->levelUnit.size()) < level) continue;
    // Points into the entry, so identity and price are whatever configure last wrote there.
    out.push_back(&it->second->levelUnit[static_cast<size_t>(level - 1)]);
  }
  return out;
}

void UnitsManager::SellUnit(int id) {
  unitJustSell = id;
  counterGetUnit = 0;
}

int UnitsManager::priceFor(int lvlStars, int lvlUnit, int maxStars) const {
  if (priceUnits.empty()) return 0;
  const int len = static_cast<int>(priceUnits.size());
  // The previous purchase step, never the table's last (repeating) price.
  const int base = priceUnits[static_cast<size_t>(std::clamp(indexPrice - 1, 0, std::max(0, len - 2)))];
  // In double, capped at the largest int: a unit's price doubles with every star, so a
  // strong enough unit outgrows any integer.
  const double n = static_cast<double>(lvlStars) + (static_cast<double>(lvlUnit) - 1.0) * maxStars;
  const double price = static_cast<double>(base) * std::trunc(std::pow(2.0, n - 1.0));
  return price >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(std::max(price, 0.0));
}

int UnitsManager::GetPriceUnit(const Unit& unit) const { return priceFor(unit.lvlStars, unit.lvlUnit, unit.maxStars); }

int UnitsManager::GetPriceUnit(const UnitData& unit) const {
  return priceFor(unit.lvlStars, unit.lvlUnit, unit.maxStars);
}

void UnitsManager::SetPrice() {
  if (priceUnits.empty()) {
    currentPriceUnit = 0;
  } else {
    indexPrice = std::clamp(indexPrice, 0, static_cast<int>(priceUnits.size()) - 1);
    currentPriceUnit = priceUnits[static_cast<size_t>(indexPrice)];
  }
  if (priceBuy) priceBuy->setText(std::to_string(currentPriceUnit));
}

void UnitsManager::UpdatePrice() {
  const int last = std::max(0, static_cast<int>(priceUnits.size()) - 1);
  // Stops at the last price: with three prices the index goes 0, 1, 2, 2.
  indexPrice = std::min(indexPrice + 1, last);
  PlayerPrefs::SetInt(Key_IndexPrice, indexPrice);
  SetPrice();
}

bool UnitsManager::CanbeUpgrade(const Unit& unit) {
  // Below full stars the catalogue isn't consulted; at full stars the kind needs a further level,
  // and an unknown id gives false.
  if (unit.lvlStars < unit.maxStars) return true;
  const auto it = dicoUnits.find(unit.IDUnit);
  return it != dicoUnits.end() && unit.lvlUnit < static_cast<int>(it->second->levelUnit.size());
}
