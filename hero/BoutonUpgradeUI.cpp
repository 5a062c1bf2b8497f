/*
 * Draws one upgrade block for the hero and passes its purchases on to Hero. InitUpgrade has to run
 * first, since it stores the hero and the level cap that the later calls read. SetValue writes the
 * value and level, CheckAvailable sets the price and decides which button can be used, and LevelUp
 * asks the hero to buy and then animates the outcome. Level and price stay in the hero's own
 * upgrade record; the block copies only the cap.
 */
#include "hero/BoutonUpgradeUI.h"

#include <cstdio>

#include "economy/CurrencyManager.h"
#include "hero/HeroUpgradeUI.h"
#include "monetization/NativeAdManger.h"
#include "monetization/RewardedUpgradeLVLUP.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "screens/UiBurst.h"

namespace {

void Shown(const mb::Ref<mb::GameObject>& go, bool shown) {
  if (mb::GameObject* g = go.get()) g->setActive(shown);
}

float Balance(const Hero* hero) {
  // Without a currency manager the balance counts as 0, so an upgrade with a price above 0 reads
  // as too dear.
  const CurrencyManager* coins =
      hero && hero->currencyM ? hero->currencyM.get() : CurrencyManager::Instance.get();
  return coins ? coins->totalCurrency : 0.f;
}

}  // namespace

std::string BoutonUpgradeUI::FormatValue(float value) {
  // Two decimals at most, trailing zeros dropped: the float sum 2.4 - 8 x 0.2 reads 0.8, not
  // 0.8000001.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  // The point goes only after the zeros: 10 prints as "10.00", shrinks to "10." and ends as "10".
  // The point also stops the loop before it can eat the zero of 10.
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // -0.001 rounds to "-0.00", which the steps above cut down to "-0".
  return text == "-0" ? "0" : text;
}

void BoutonUpgradeUI::InitUpgrade(const Hero::UpgradeHero& upgrade, Hero& hero) {
  lvlMax = upgrade.lvlUpgradeMAX;
  heroScript = &hero;
  // The video button buys this block's upgrade.
  if (mb::GameObject* rewarded = Button_LvlUP_Rewarded.get())
    if (auto* video = rewarded->getComponent<RewardedUpgradeLVLUP>()) {
      video->upgrade = type;
      video->hero = &hero;
    }
  SetValue(upgrade);
}

void BoutonUpgradeUI::SetValue(const Hero::UpgradeHero& upgrade) {
  if (lvlMax < upgrade.lvlUpgrade) return;
  if (mb::Text* value = currentValue.get()) value->setText(FormatValue(upgrade.currentMAXUpgrade) + textToAddAtEnd);
  // Levels are stored from 0 and shown from 1.
  if (mb::Text* level = currentLVL.get())
    level->setText(std::string(kLevelPrefix) + std::to_string(upgrade.lvlUpgrade + 1));
}

bool BoutonUpgradeUI::CheckAvailable() {
  Hero* hero = heroScript.get();
  const Hero::UpgradeHero* upgrade = hero ? hero->GetUpgrade(type) : nullptr;
  if (!upgrade) {
    mb::log::error("BoutonUpgradeUI : no hero upgrade to show");
    return false;
  }
  // A call still waiting from an earlier draw would swap the buttons up to 0.1 s later, even if
  // the upgrade has become affordable or maxed since.
  CancelInvoke("DisplayRewardDelay");
  Shown(Button_LvlUP_Rewarded, false);
  mb::Button* coinButton = Button_LvlUP ? Button_LvlUP->getComponent<mb::Button>() : nullptr;
  if (upgrade->lvlUpgrade >= lvlMax) {
    if (mb::Text* level = currentLVL.get()) level->setText(kMaxedText);
    if (mb::Text* price = currentPrice.get()) price->gameObject().setActive(false);
    Shown(Button_LvlUP, true);
    if (coinButton) coinButton->setInteractable(false);
    return false;
  }
  if (coinButton) coinButton->setInteractable(true);
  const int price = upgrade->NextPrice();
  mb::Text* priceText = currentPrice.get();
  if (priceText) {
    priceText->gameObject().setActive(true);
    priceText->setText(std::to_string(price));
  }
  // A balance equal to the price is enough. When it is short, the coin button keeps its current
  // visibility until DisplayRewardDelay picks one of the two buttons.
  if (Balance(hero) < static_cast<float>(price)) {
    Invoke("DisplayRewardDelay", kRewardDelay, [this] { DisplayRewardDelay(); });
    if (priceText) priceText->color = kPriceTooDear;
    return false;
  }
  Shown(Button_LvlUP_Rewarded, false);
  Shown(Button_LvlUP, true);
  if (priceText) priceText->color = kPriceAffordable;
  return true;
}

void BoutonUpgradeUI::DisplayRewardDelay() {
  const NativeAdManger* ads = NativeAdManger::Instance();
  const bool video = ads && ads->IsAdReady(RewardedUpgradeLVLUP::kPlacement);
  Shown(Button_LvlUP_Rewarded, video);
  Shown(Button_LvlUP, !video);
}

void BoutonUpgradeUI::Bump(mb::Text* text) {
  if (!text) return;
  mb::TweenManager& tweens = engine().tweens();
  mb::Transform& t = text->transform();
  // Stopping the old tween and going back to scale 1 keeps quick purchases from starting a bump on
  // a half-grown text.
  tweens.kill(&t);
  t.setLocalScale(glm::vec3(1.f));
  tweens.scale(t, 1.2f, 0.1f).onComplete([&tweens, ref = mb::Ref<mb::Transform>(&t)] {
    if (mb::Transform* back = ref.get()) tweens.scale(*back, 1.f, 0.1f);
  });
}

void BoutonUpgradeUI::LevelUp(bool rewarded) {
  Hero* hero = heroScript.get();
  if (!hero) {
    mb::log::error("BoutonUpgradeUI : no hero to upgrade");
    return;
  }
  if (hero->TryLevelUpUpgrade(type, rewarded)) {
    Bump(currentValue.get());
    Bump(currentLVL.get());
    Bump(currentPrice.get());
    if (UiBurst* burst = effectLvlUP.get()) burst->Play();
    return;
  }
  if (mb::GameObject* button = Button_LvlUP.get()) {
    mb::Transform& t = button->transform();
    shake_.complete();  // back to its place before the next shake starts from it
    shake_ = engine().tweens().shakePosition(t, 0.8f, glm::vec3(3.f, 3.f, 0.f), 10, 90.f);
  }
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->PopTip(kShortOfCoins);
}
