/*
 * Runs the hero's cycle of firing and reloading and its upgrades, both driven by the records in
 * dicoUpgrade. Init fills those records from upgradeList and the saved levels, so it must come
 * before the first shot or purchase. Shoot spends rounds from the Bullet record and calls Reload
 * when none is left; the reload tween ends in EndReload, which refills the magazine.
 * TryLevelUpUpgrade checks a purchase, takes the price, lets LevelUPUpgrade save and apply the
 * level, then refreshes the displays. In each record currentMAXUpgrade follows from the level,
 * while currentValueUpgrade is the working amount.
 */
#include "hero/Hero.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "combat/ShotSounds.h"
#include "economy/CurrencyManager.h"
#include "enemies/EnemyBehaviour.h"
#include "hero/HeroUpgradeUI.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/StoredValue.h"
#include "settings/VibrationManager.h"

namespace {
// A float in its shortest form: 7, 12.5.
std::string Shortest(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string Seconds(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(v));
  return buf;
}

// CountUpgradeAvailable walks this list, so a new upgrade type missing here would not be counted
// in the notification.
constexpr Hero::typeUpgrade kAllUpgrades[] = {Hero::typeUpgrade::Damage, Hero::typeUpgrade::Bullet,
                                              Hero::typeUpgrade::Reload};
}  // namespace

int Hero::UpgradeHero::NextPrice() const {
  // An empty list must leave early: last would be -1, and std::clamp needs its low bound not above
  // its high one. With prices {100, 200, 300}, level 1 costs 200 and level 7 costs 300.
  if (priceUpgrade.empty()) return 0;
  const int last = static_cast<int>(priceUpgrade.size()) - 1;
  return priceUpgrade[static_cast<size_t>(std::clamp(lvlUpgrade, 0, last))];
}

// The qualifier is needed: inside this class plain Hero names the class itself and hides the base
// member.
Hero::Hero() { CharacterBehaviour::Hero = true; }

void Hero::Awake() { instance = this; }

void Hero::OnDestroy() {
  // A newer hero may have taken over instance in Awake; destroying the older one must not clear
  // it.
  if (instance.get() == this) instance.reset();
}

// These names are part of the save key, are passed to the shot sounds and are matched against the
// hero record, so changing one also cuts the hero off from its saved levels.
std::string_view Hero::TypeHeroName(TypeHero type) {
  switch (type) {
    case TypeHero::Rifle:
      return "Rifle";
    case TypeHero::Electric:
      return "Electric";
    case TypeHero::Test:
      return "Test";
  }
  return "Rifle";
}

std::string_view Hero::TypeUpgradeName(typeUpgrade type) {
  switch (type) {
    case typeUpgrade::Damage:
      return "Damage";
    case typeUpgrade::Bullet:
      return "Bullet";
    case typeUpgrade::Reload:
      return "Reload";
  }
  return "Damage";
}

std::string Hero::KeyUpgrade(typeUpgrade type) const {
  return std::string(TypeHeroName(typeHero)) + "_" + Key_Upgrade + std::string(TypeUpgradeName(type));
}

// --- set-up

void Hero::Init() {
  InitUpgrade();
  CharacterBehaviour::Init();
  currencyM = CurrencyManager::Instance;
  // SetTextBullet returns the icon to this scale before each pulse, so it is taken while the icon
  // is at rest.
  if (bulletImage) initScaleBullet = bulletImage->localScale();
  if (countBulletOBJ) countBulletOBJ->setActive(true);
  if (ReloadOBJ) ReloadOBJ->setActive(false);
  // Scale zero hides the magazine display until ReadyToFight grows it to 1; running Init after
  // that would hide it again.
  if (infoBullet) infoBullet->transform().setLocalScale(glm::vec3(0.f));
  currentRange = rangeInit;
  currentDamage = damageInit;
  CheckIfUpgradeAvailable();
}

void Hero::InitUpgrade() {
  // Works on a copy, so upgradeList keeps its starting values. The first record of a type wins;
  // later duplicates are logged and skipped, and so are types already filled by an earlier call.
  for (UpgradeHero record : upgradeList) {
    if (dicoUpgrade.count(record.type)) {
      mb::log::error("Already contain this Upgrade : " + std::string(TypeUpgradeName(record.type)));
      continue;
    }
    const int level = ReadStoredInt(KeyUpgrade(record.type), 0, 0, std::max(record.lvlUpgradeMAX, 0));
    record.lvlUpgrade = level;
    // The step may be negative: a start of 2.4 with a step of -0.2 gives 0.8 at level 8.
    record.currentMAXUpgrade = record.valueInitUpgrade + record.valueToAddLvlUP * static_cast<float>(level);
    record.currentValueUpgrade = record.currentMAXUpgrade;
    dicoUpgrade[record.type] = record;
    // The record must be in the map by now, because the bullet text is read back through
    // GetUpgrade.
    InitTextUpgrade(dicoUpgrade[record.type]);
  }
  if (HeroUpgradeUI* screen = Upgrade_UIPanel.get()) screen->InitHeroUpgrade(*this);
}

Hero::UpgradeHero* Hero::GetUpgrade(typeUpgrade type) {
  auto it = dicoUpgrade.find(type);
  // std::map does not move its elements on insertion, so this pointer stays good while further
  // types are added.
  return it == dicoUpgrade.end() ? nullptr : &it->second;
}

void Hero::EditUpgradeValue(typeUpgrade type, float value) {
  // Changes the working amount only and redraws nothing; the next level-up sets it back to the
  // maximum, and for Bullet so does the end of a reload.
  if (UpgradeHero* record = GetUpgrade(type)) record->currentValueUpgrade = value;
}

// --- firing

void Hero::CheckEnemies(bool automatic) {
  if (!automatic) ++tapsReceived;
  CharacterBehaviour::CheckEnemies(automatic);
}

bool Hero::TakesTouch(glm::vec2) { return false; }

void Hero::Shoot() {
  UpgradeHero* bullets = GetUpgrade(typeUpgrade::Bullet);
  // Without a Bullet record the hero cannot fire at all.
  if (reLoading || !bullets || !(bullets->currentValueUpgrade > 0.f)) return;
  bullets->currentValueUpgrade -= 1.f;
  SetTextBullet();
  if (audioS)
    ShotSounds::PlaySoundHero(TypeHeroName(typeHero), ShotSounds::typeShotHero::shot, audioS.get(), 0.5f);
  CharacterBehaviour::Shoot();
  VibrationManager::VibrateHeavy();
  objID.resize(model3D.size());
  for (size_t i = 0; i < model3D.size(); ++i) {
    mb::GameObject* model = model3D[i].get();
    if (!model) continue;
    const glm::vec3 scale =
        i < ScaleInitModel3D.size() ? ScaleInitModel3D[i] : model->transform().localScale();
    // A shot can land while the last kick is still running. Stopping it and restoring the resting
    // scale keeps rapid fire from enlarging the model step by step.
    objID[i].kill();
    model->transform().setLocalScale(scale);
    objID[i] =
        engine().tweens().scale(model->transform(), scale * 1.2f, 0.1f).setLoops(2, mb::LoopType::Yoyo);
  }
  if (EnemyBehaviour* target = current_Target.get()) target->GetHit(currentDamage);
  // The last round starts the reload at once, without waiting for another tap. reLoading is read
  // again so that a reload begun during the calls above is not started twice.
  if (!reLoading && !(bullets->currentValueUpgrade > 0.f)) Reload();
}

void Hero::Reload() {
  reLoading = true;
  canShoot = false;
  if (countBulletOBJ) countBulletOBJ->setActive(false);
  if (ReloadOBJ) ReloadOBJ->setActive(true);
  if (audioS)
    ShotSounds::PlaySoundHero(TypeHeroName(typeHero), ShotSounds::typeShotHero::reload, audioS.get(), 1.f);
  for (auto& a : anim)
    if (a) a->setTrigger("Reload");
  const UpgradeHero* reload = GetUpgrade(typeUpgrade::Reload);
  // The Reload record's value is the time in seconds. A missing record or a negative value gives
  // 0, so the tween does not get a negative duration.
  const float time = reload ? std::max(reload->currentValueUpgrade, 0.f) : 0.f;
  if (ReloadTEXT) ReloadTEXT->text = Seconds(time);
  // The countdown reads as the seconds left, so it runs down at one second per second.
  engine()
      .tweens()
      .value(this, time, 0.f, time,
             [this](float left) {
               if (ReloadTEXT) ReloadTEXT->text = Seconds(left);
             })
      .setEase(mb::Ease::Linear)
      .onComplete([this] { EndReload(); });
}

void Hero::EndReload() {
  VibrationManager::VibrateMedium();
  reLoading = false;
  canShoot = true;
  if (UpgradeHero* bullets = GetUpgrade(typeUpgrade::Bullet))
    bullets->currentValueUpgrade = bullets->currentMAXUpgrade;
  SetTextBullet();
  if (countBulletOBJ) countBulletOBJ->setActive(true);
  if (ReloadOBJ) ReloadOBJ->setActive(false);
}

void Hero::ReloadSpawn() {
  if (effectReload.valid()) {
    mb::Transform& t = transform();
    mb::GameObject* go = effectReload.instantiate(engine().scenes(), t.position() + glm::vec3(0.f, 3.f, 0.f),
                                                  t.rotation(), nullptr);
    if (go) {
      go->transform().setParent(&t, true);
      if (EffectUP* effect = go->getComponent<EffectUP>()) effect->PlayEffect("");
    }
  }
  if (audioS)
    ShotSounds::PlaySoundHero(TypeHeroName(typeHero), ShotSounds::typeShotHero::noBullets, audioS.get(), 1.f);
}

void Hero::ReadyToFight() {
  CharacterBehaviour::ReadyToFight();
  readyToFight = true;
  if (infoBullet) engine().tweens().scale(infoBullet->transform(), 1.f, 0.2f).setEase(mb::Ease::OutBack);
}

// --- the magazine display

void Hero::RefreshBulletText() {
  const UpgradeHero* bullets = GetUpgrade(typeUpgrade::Bullet);
  if (!bullets || !countBulletTEXT) return;
  countBulletTEXT->text = Shortest(bullets->currentValueUpgrade) + "/" + Shortest(bullets->currentMAXUpgrade);
}

void Hero::InitTextUpgrade(const UpgradeHero& upgrade) {
  if (upgrade.type == typeUpgrade::Bullet) RefreshBulletText();
}

void Hero::SetTextBullet() {
  if (mb::Transform* icon = bulletImage.get()) {
    idBulletScale.kill();
    icon->setLocalScale(initScaleBullet);
    idBulletScale =
        engine().tweens().scale(*icon, initScaleBullet * 1.1f, 0.1f).setLoops(2, mb::LoopType::Yoyo);
  }
  RefreshBulletText();
}

// --- upgrades

float Hero::Balance() const {
  const CurrencyManager* coins = currencyM ? currencyM.get() : CurrencyManager::Instance.get();
  return coins ? coins->totalCurrency : 0.f;
}

bool Hero::TryLevelUpUpgrade(typeUpgrade type, bool rewarded) {
  UpgradeHero* record = GetUpgrade(type);
  // The price is fixed before the level rises, since NextPrice depends on the level: with {100,
  // 200} at level 0 the purchase removes 100, not 200.
  const int price = record ? record->NextPrice() : 0;
  if (record && (record->lvlUpgrade < record->lvlUpgradeMAX || rewarded) &&
      (Balance() >= static_cast<float>(price) || rewarded)) {
    VibrationManager::VibrateHeavy();
    mb::PrefsBatch batch;  // the coins and the upgrade level together
    CurrencyManager* coins = currencyM ? currencyM.get() : CurrencyManager::Instance.get();
    if (coins) coins->RemoveCurrency(static_cast<float>(price));
    LevelUPUpgrade(type);
    InitTextUpgrade(*record);
    if (HeroUpgradeUI* screen = Upgrade_UIPanel.get()) screen->SetNewValue(*record);
    // Counted last, when both the balance and the level have changed.
    CheckIfUpgradeAvailable();
    return true;
  }
  if (audioS) SoundManager::Play("Error", audioS.get(), 1.f);
  VibrationManager::VibrateLight();
  return false;
}

void Hero::LevelUPUpgrade(typeUpgrade type) {
  UpgradeHero* record = GetUpgrade(type);
  // Neither the cap nor the balance is checked here; that is left to TryLevelUpUpgrade.
  if (!record) return;
  if (audioS) SoundManager::Play("UpgradeHero", audioS.get(), 1.f);
  const int level = record->lvlUpgrade + 1;
  mb::PlayerPrefs::SetInt(KeyUpgrade(type), level);
  record->lvlUpgrade = level;
  // Computed from the starting value instead of added to the old one, so rounding does not build
  // up and InitUpgrade gets the same formula after a restart. A start of 10 with a step of 2 gives
  // 16 at level 3.
  record->currentMAXUpgrade = record->valueInitUpgrade + static_cast<float>(level) * record->valueToAddLvlUP;
  // For Bullet this also fills the magazine: 3 rounds left become the full new maximum.
  record->currentValueUpgrade = record->currentMAXUpgrade;
}

int Hero::CountUpgradeAvailable() const {
  if (const HeroUpgradeUI* screen = Upgrade_UIPanel.get(); screen && screen->alreadyOpen) return 0;
  const float balance = Balance();
  int count = 0;
  // Each upgrade is held against the whole balance, not against what the others would leave: with
  // 100 coins and two upgrades at 80, the count is 2.
  for (typeUpgrade type : kAllUpgrades) {
    auto it = dicoUpgrade.find(type);
    if (it == dicoUpgrade.end()) continue;
    const UpgradeHero& record = it->second;
    if (record.lvlUpgrade < record.lvlUpgradeMAX && static_cast<float>(record.NextPrice()) <= balance)
      ++count;
  }
  return count;
}

void Hero::CheckIfUpgradeAvailable() {
  if (UIController* ui = UIController::Instance.get()) ui->DisplayNotifUpgradeHero(CountUpgradeAvailable());
}
