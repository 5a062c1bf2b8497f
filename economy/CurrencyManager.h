#pragma once
// The coin balance (persisted at every change) and the attempt's pending reward, with their
// count-up displays and the flight of coins on collection.
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class CurrencyManager : public mb::Component {
 public:
  static constexpr const char* Key_TotalCurrency = "TotalCurrencyKey";
  static inline mb::Ref<CurrencyManager> Instance;

  float currencyStart = 50.f;
  float totalCurrency = 0.f;
  float TMPCurrency = 0.f;
  mb::Ref<mb::Text> currencyText;
  std::vector<mb::Ref<mb::Text>> TMPCurrencyText;

  void AddCurrency(float currencyToAdd, float timeAdd);
  bool RemoveCurrency(float currencyAmountToRemove);
  void AddTMPCurrency(float toAdd);
  void AddTMPCurrency(float toAdd, float time);
  void SetTMPCurrency(float newTMP);
  void MultiplicateTMPCurrency(float multi);
  void SwitchTMPtoTotalCurrency(float time, mb::Transform* ignored);
  void CollectFromSpecialText(mb::Text* collectText, float time);
  void HideCurrencyDisplayer();
  void ShowCurrencyDisplayer();
  void EmptyCurrency();
};
