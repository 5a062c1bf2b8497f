/*
 * Keeps one persistent manager and a static list of rewarded buttons. Buttons enter and leave
 * through Register and Unregister, and Start initializes those present when monetisation is
 * enabled. PauseGame and ResumeGame only stop and restart the ambient sound.
 */
#include "monetization/MonetizationManager.h"

#include <algorithm>

#include "monetization/RewardedButton.h"
#include "settings/SoundManager.h"
#include "settings/UserConfig.h"

void MonetizationManager::Awake() {
  if (Instance && Instance.get() != this) {
    gameObject().scenes().destroy(&gameObject());
    return;
  }
  Instance = this;
  gameObject().scenes().dontDestroyOnLoad(gameObject());
}

void MonetizationManager::Start() {
  if (Instance.get() != this || !EnableMonetisation) return;
  // A copy: buttons registering themselves from Initialize may not disturb the walk.
  const std::vector<mb::Ref<RewardedButton>> buttons = rewardedButtons;
  for (const mb::Ref<RewardedButton>& button : buttons)
    if (RewardedButton* b = button.get()) b->Initialize();
}

void MonetizationManager::OnDestroy() {
  // A duplicate being destroyed must not empty the list the surviving manager uses; the list is
  // static and would otherwise outlive its manager.
  if (Instance.get() != this) return;
  Instance = nullptr;
  rewardedButtons.clear();
}

void MonetizationManager::Register(RewardedButton& button) {
  // References to destroyed buttons are swept out first; the check after it keeps a button
  // registered twice from being initialized twice.
  std::erase_if(rewardedButtons, [](const mb::Ref<RewardedButton>& b) { return !b; });
  const bool known = std::any_of(rewardedButtons.begin(), rewardedButtons.end(),
                                 [&](const mb::Ref<RewardedButton>& b) { return b.get() == &button; });
  if (!known) rewardedButtons.emplace_back(&button);
}

void MonetizationManager::Unregister(RewardedButton& button) {
  std::erase_if(rewardedButtons,
                [&](const mb::Ref<RewardedButton>& b) { return !b || b.get() == &button; });
}

void MonetizationManager::PauseGame() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PauseAmbient();
}

void MonetizationManager::ResumeGame() {
  // The setting is read at resume time, so a player who turned ambient sound off meanwhile stays
  // in silence.
  if (SoundManager* sound = SoundManager::Instance.get(); sound && UserConfig::AmbiantSound())
    sound->ResumeAmbient();
}
