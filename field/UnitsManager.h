#pragma once
// The unit catalogue: which kinds are buyable, the purchase draw, the rising price, sale
// values, power ranking and whether a unit can still merge.
#include <vector>

#include "combat/Unit.h"
#include "field/UnitKinds.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class UnitsManager : public mb::Component {
 public:
  using UnitEnum = ::UnitEnum;

  static inline mb::Ref<UnitsManager> instance;

  int currentPriceUnit = 0;
  int indexPrice = 0;
  mb::Ref<mb::Text> priceBuy;

  void Init(int levelIndex);
  // The entry's level template, configured with that identity; nullptr for an unknown id.
  UnitTemplate* GetUnit(int id, int level, int stars);
  // For each buyable kind with at least `level` levels, its level template (not configured).
  std::vector<UnitTemplate*> GetAllUnitsAvailableToBuy(int level);
  void SellUnit(int id);
  void SetPrice();
  void UpdatePrice();
  bool CanbeUpgrade(const Unit& unit);
};
