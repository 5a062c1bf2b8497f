#pragma once
// Keeps the registry of every rewarded button; the first manager created survives scene loads
// and later copies remove themselves.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

class RewardedButton;

class MonetizationManager : public mb::Component {
 public:
  static inline mb::Ref<MonetizationManager> Instance;
  static inline std::vector<mb::Ref<RewardedButton>> rewardedButtons;

  bool EnableMonetisation = false;

  bool isMonetizationEnabled() const { return EnableMonetisation; }
  // The ad service's pause: the ambient sound stops, and starts again on resume when the
  // ambient-sound setting is on.
  void PauseGame();
  void ResumeGame();

  static void Register(RewardedButton& button);
  static void Unregister(RewardedButton& button);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
