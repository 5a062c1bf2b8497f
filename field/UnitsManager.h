#pragma once
// The unit catalogue: which kinds are buyable, the purchase draw, the rising price, sale
// values, power ranking and whether a unit can still merge.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/Unit.h"
#include "field/FieldEffects.h"
#include "field/ScriptableUnit.h"
#include "field/UnitKinds.h"
#include "field/UnitStars.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class UnitsManager : public mb::Component {
 public:
  using UnitEnum = ::UnitEnum;

  static inline mb::Ref<UnitsManager> instance;

  static constexpr const char* Key_IndexPrice = "IndexPrice";
  static constexpr const char* Key_UnlockToGet = "UNIT_UnlockToGet";
  static std::string KeyAlreadyUnlock(int position) { return "AlreadyUnlock_" + std::to_string(position); }

  std::vector<std::shared_ptr<ScriptableUnit>> listUnits;
  std::map<int, std::shared_ptr<ScriptableUnit>> dicoUnits;
  std::map<int, std::shared_ptr<ScriptableUnit>> dicoUnitsCanBuy;
  UnitStarsTemplate starsTemplate;
  std::vector<int> priceUnits;
  int currentPriceUnit = 0;
  int indexPrice = 0;
  mb::Ref<mb::Text> priceBuy;
  glm::vec2 rangeFrequence{0.2f, 0.8f};  // seconds before a unit's first shot
  int unitJustSell = -1;
  int counterGetUnit = 0;
  ParticleTemplate spawnUnitParticules;
  std::vector<int> listIndex;

  void Init(int levelIndex);
  // The entry's level template, configured with that identity; nullptr for an unknown id.
  UnitTemplate* GetUnit(int id, int level, int stars);
  ScriptableUnit* GetScriptableUnit(int id);
  UnitTemplate* GetRandomUnitLevel(int level, int stars);
  int GetIndexUnitToBuy();
  UnitTemplate* GetUnitToBuy(int id, int level, int stars);
  bool OneProbaAvailable() const;
  // For each buyable kind with at least `level` levels, its level template (not configured).
  std::vector<UnitTemplate*> GetAllUnitsAvailableToBuy(int level);
  void SellUnit(int id);
  int GetPriceUnit(const Unit& unit) const;
  int GetPriceUnit(const UnitData& unit) const;
  void SetPrice();
  void UpdatePrice();
  bool CanbeUpgrade(const Unit& unit);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int priceFor(int lvlStars, int lvlUnit, int maxStars) const;
  UnitTemplate* configure(ScriptableUnit& entry, int level, int stars);
};
