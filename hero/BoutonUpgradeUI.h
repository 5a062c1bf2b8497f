#pragma once
// One block of the hero upgrade screen: the upgrade's value and level, the price of the next
// level on the coin button, or the video button when the coins fall short and a video is ready.
#include <string>

#include "hero/Hero.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class HeroUpgradeUI;
class UiBurst;

class BoutonUpgradeUI : public mb::Component {
 public:
  static constexpr glm::vec4 kPriceAffordable{1.f, 0.84f, 0.25f, 1.f};  // yellow
  static constexpr glm::vec4 kPriceTooDear{0.95f, 0.27f, 0.22f, 1.f};   // red
  static constexpr const char* kMaxedText = "满级";
  static constexpr const char* kLevelPrefix = "等级：";
  static constexpr const char* kShortOfCoins = "金币不足！";
  // How long after a short block is drawn it asks whether its video is ready.
  static constexpr float kRewardDelay = 0.1f;

  mb::Ref<Hero> heroScript;
  mb::Ref<HeroUpgradeUI> scriptParent;
  Hero::typeUpgrade type = Hero::typeUpgrade::Damage;
  mb::Ref<mb::Text> currentValue;
  std::string textToAddAtEnd;
  mb::Ref<mb::Text> currentLVL;
  int lvlMax = 0;
  mb::Ref<mb::Text> currentPrice;
  mb::Ref<mb::GameObject> Button_LvlUP;
  mb::Ref<mb::GameObject> Button_LvlUP_Rewarded;
  mb::Ref<UiBurst> effectLvlUP;

  void InitUpgrade(const Hero::UpgradeHero& upgrade, Hero& hero);
  void SetValue(const Hero::UpgradeHero& upgrade);
  bool CheckAvailable();
  void DisplayRewardDelay();
  void LevelUp(bool rewarded);

  // The value as the block writes it: 1.8, 12, 0.25 (no trailing zeros).
  static std::string FormatValue(float value);

 private:
  void Bump(mb::Text* text);
  mb::TweenHandle shake_;
};
