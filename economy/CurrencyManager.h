#pragma once
// The coin balance (persisted at every change) and the attempt's pending reward, with their
// count-up displays and the flight of coins on collection.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class CurrencyManager : public mb::Component {
 public:
  static constexpr const char* Key_TotalCurrency = "TotalCurrencyKey";
  // No play comes near it; a stored balance past it (or below 0) was not earned in the game.
  static constexpr float kMaxCurrency = 1e12f;
  static inline mb::Ref<CurrencyManager> Instance;

  // The flying coin image's template (canvas units).
  struct CoinVisual {
    std::string sprite = "coin";
    glm::vec2 size{84.f, 84.f};
  };

  float currencyStart = 50.f;
  mb::Ref<mb::GameObject> currencyDisplayerPannel;
  mb::Ref<mb::Text> currencyText;
  float totalCurrency = 0.f;
  std::vector<mb::Ref<mb::Text>> TMPCurrencyText;
  float TMPCurrency = 0.f;
  mb::Ref<mb::AudioSource> audioS;
  float previousValueCurrency = 0.f;
  mb::Prefab<CoinVisual> dollarsVisuel = DefaultCoinVisual();
  float valueTmpTmpCurrency = 0.f;
  mb::Ref<mb::Text> textChoosen;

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

  // One step of the balance count-up: a coin tick and a light haptic per whole coin.
  void UpdateCurrency(float shown);

  // A gold coin image with a rect, for the flights to the balance.
  static mb::Prefab<CoinVisual> DefaultCoinVisual();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SaveTotal();
  void ShowTotal();
  void ShowTMP(float value);
  void CountTMP(float to, float time);
  void LaunchCoin(mb::Text& from);
  static void CountUpDone();

  // Holds the balance count-up apart from the manager's object, whose tweens the pending
  // reward's operations stop.
  mb::Ref<mb::GameObject> balanceCounter_;
  mb::TweenHandle balanceTween_;
};
