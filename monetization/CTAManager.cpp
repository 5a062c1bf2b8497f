/*
 * Shows and hides the call-to-action screens registered in AvailableCTAs. Callers name a type, or
 * a bonus that DisplayCTABonus maps to one; DisplayCTA finds the matching screen, weighs it
 * against currentCTADisplay and delegates to the screen's virtual Display.
 */
#include "monetization/CTAManager.h"

#include "monetization/CTAScreen.h"
#include "platform/log.h"

void CTAManager::Awake() { Instance = this; }
void CTAManager::OnDestroy() {
  // A newer manager may have taken over Instance by now; only the current owner clears it.
  if (Instance.get() == this) Instance = nullptr;
}

void CTAManager::DisplayCTA(CTAType type, bool show, bool inShop, bool delayedExitButton) {
  CTAScreen* screen = nullptr;
  for (const auto& ref : AvailableCTAs)
    if (CTAScreen* s = ref.get(); s && s->ScreenIdentifier == type) {
      screen = s;
      break;
    }
  if (!screen) return;  // no screen carries this type
  CTAScreen* current = currentCTADisplay.get();
  // Only a strictly lower priority is refused: with 5 on display, 4 is dropped while another 5
  // replaces it.
  if (show && current && current != screen && screen->priorityCTA < current->priorityCTA) return;
  // Hiding comes first even when the same screen is shown again, so each screen's hide and show
  // calls stay paired for the push ad's counter.
  if (show && current) current->Display(false, false, 0.f);
  currentCTADisplay = show ? screen : nullptr;
  screen->Display(show, inShop, delayedExitButton ? ExitButtonDelay : 0.f);
}

void CTAManager::DisplayCTABonus(ID_Bonus id, bool show) {
  CTAType type = CTAType::NONE;
  switch (id) {
    case ID_Bonus::autoHero:
      type = CTAType::REWARDED_HERO_AUTOFIRE;
      break;
    case ID_Bonus::fireRateUp:
      type = CTAType::REWARDED_FIRERATE_UP;
      break;
    case ID_Bonus::CurrencyUp:
      type = CTAType::REWARDED_CURRENCY_UP;
      break;
    default:
      mb::log::warnf("DisplayCTABonus : no call to action for bonus {}", static_cast<int>(id));
      return;
  }
  DisplayCTA(type, show, false, false);
}

void CTAManager::CloseAll() {
  for (const auto& ref : AvailableCTAs)
    if (CTAScreen* s = ref.get()) s->gameObject().setActive(false);
}

std::string_view CTAManager::TypeName(CTAType type) {
  switch (type) {
    case CTAType::NONE:
      return "NONE";
    case CTAType::REWARDED_HERO_AUTOFIRE:
      return "REWARDED_HERO_AUTOFIRE";
    case CTAType::REWARDED_FIRERATE_UP:
      return "REWARDED_FIRERATE_UP";
    case CTAType::REWARDED_CURRENCY_UP:
      return "REWARDED_CURRENCY_UP";
  }
  return "UNKNOWN";
}
