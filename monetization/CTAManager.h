#pragma once
// The full-screen offers to watch an advertisement for a timed bonus: at most one on display,
// a higher priority displacing a lower one.
#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/ID_Bonus.h"
#include "platform/object.h"
#include "platform/scene.h"

enum class CTAType : int32_t {
  NONE = 0,
  REWARDED_HERO_AUTOFIRE = 10,
  REWARDED_FIRERATE_UP = 11,
  REWARDED_CURRENCY_UP = 12,
};

class CTAScreen;

class CTAManager : public mb::Component {
 public:
  static inline mb::Ref<CTAManager> Instance;

  std::vector<mb::Ref<CTAScreen>> AvailableCTAs;
  mb::Ref<CTAScreen> currentCTADisplay;
  float ExitButtonDelay = 2.f;

  void DisplayCTA(CTAType type, bool show, bool inShop, bool delayedExitButton);
  void DisplayCTABonus(ID_Bonus id, bool show);
  void CloseAll();
  // The type's name as written here ("REWARDED_FIRERATE_UP", ...).
  static std::string_view TypeName(CTAType type);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
