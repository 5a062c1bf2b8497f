/*
 * Offers units on reward cards each time the pop-up opens. Display hides the cards and resets
 * watchedRewarded, the base Display then calls InitPopUP, and that asks the catalogue for units
 * and passes them to FillButtons.
 */
#include "screens/PopUP_Reward.h"

#include <limits>

#include "field/FieldManager.h"
#include "field/UnitsManager.h"
#include "monetization/RewardedUnit_Script.h"
#include "platform/log.h"

void PopUP_Reward::Display(bool display) {
  if (display) {
    // Hidden before the base call, because that call fills the cards; hiding them afterwards would
    // remove the new offer.
    for (const auto& card : listButtonRewarded)
      if (RewardedUnit_Script* c = card.get()) c->gameObject().setActive(false);
    watchedRewarded = false;
  }
  PopUP::Display(display);
}

void PopUP_Reward::InitPopUP() {
  FieldManager* field = FieldManager::instance.get();
  UnitsManager* catalogue = UnitsManager::instance.get();
  if (!field || !catalogue) {
    mb::log::error("PopUP_Reward : no field or unit catalogue to offer units from");
    return;
  }
  // An empty field has no lowest level: it is offered what a purchase gives, level 1.
  const int lowest = field->UnitMinLvl();
  const int level = lowest == std::numeric_limits<int>::max() ? 1 : lowest;
  const int stars = field->UnitMinStarLvl();
  FillButtons(catalogue->GetAllUnitsAvailableToBuy(level), stars);
}

void PopUP_Reward::FillButtons(const std::vector<UnitTemplate*>& units, int stars) {
  size_t next = 0;
  for (UnitTemplate* unit : units) {
    // A null unit uses up no card, since next advances only when a card slot is taken.
    if (!unit) continue;
    if (next >= listButtonRewarded.size()) {
      mb::log::errorf("PopUP_Reward : no card left for unit '{}' (only {} cards)", unit->record.nameUnit,
                      listButtonRewarded.size());
      continue;
    }
    RewardedUnit_Script* card = listButtonRewarded[next++].get();
    if (!card) continue;
    UnitTemplate offered = *unit;  // the catalogue's own template keeps its stars
    offered.record.lvlStars = stars;
    card->InitUnit(offered);
  }
}
