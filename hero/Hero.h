#pragma once
// The player's shooter at the base: it fires at the player's tap (or on its own interval
// while the auto-fire bonus runs), empties a magazine and reloads it, and buys three
// upgrades with coins, saved per hero type.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/CharacterBehaviour.h"
#include "combat/EffectUP.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class CurrencyManager;
class HeroUpgradeUI;

class Hero : public CharacterBehaviour {
 public:
  enum class TypeHero : int { Rifle = 0, Electric = 1, Test = 2 };
  enum class typeUpgrade : int { Damage = 0, Bullet = 1, Reload = 2 };

  struct UpgradeHero {
    typeUpgrade type = typeUpgrade::Damage;
    int lvlUpgrade = 0;
    int lvlUpgradeMAX = 0;
    float valueInitUpgrade = 0.f;
    float currentMAXUpgrade = 0.f;
    float currentValueUpgrade = 0.f;  // for Bullet: shots left in the magazine
    float valueToAddLvlUP = 0.f;
    std::vector<int> priceUpgrade;
    // The price of the next level (the last price repeats; 0 without prices).
    int NextPrice() const;
  };

  static inline mb::Ref<Hero> instance;
  static constexpr const char* Key_Upgrade = "Key_LvlUpgrade";

  mb::Ref<CurrencyManager> currencyM;
  mb::Ref<HeroUpgradeUI> Upgrade_UIPanel;
  std::vector<UpgradeHero> upgradeList;
  std::map<typeUpgrade, UpgradeHero> dicoUpgrade;
  TypeHero typeHero = TypeHero::Rifle;
  mb::Ref<mb::GameObject> infoBullet;
  mb::Ref<mb::GameObject> countBulletOBJ;
  mb::Ref<mb::Text> countBulletTEXT;
  mb::Ref<mb::Transform> bulletImage;
  glm::vec3 initScaleBullet{1.f};
  mb::TweenHandle idBulletScale;
  mb::Ref<mb::GameObject> ReloadOBJ;
  mb::Ref<mb::Text> ReloadTEXT;
  bool reLoading = false;
  std::vector<mb::TweenHandle> objID;
  mb::Ref<mb::AudioSource> audioS;
  EffectUPTemplate effectReload;

  // Taps the hero has received in the fight (whether or not it could fire).
  int tapsReceived = 0;
  bool readyToFight = false;
  bool& dead = Dead;

  Hero();

  void Init() override;
  void InitUpgrade();
  void Shoot() override;
  void Reload();
  void EndReload();
  void ReloadSpawn() override;
  void ReadyToFight() override;
  // The player's tap in the fight (false), or the auto-fire bonus's cadence (true).
  void CheckEnemies(bool automatic);
  // A touch on the game view in the fight, before it becomes a shot: true when the hero
  // takes it for itself (the touch then fires nothing). A plain hero takes none.
  virtual bool TakesTouch(glm::vec2 screenPosition);

  // The live record; null for a type the hero was not given.
  UpgradeHero* GetUpgrade(typeUpgrade type);
  void EditUpgradeValue(typeUpgrade type, float value);
  bool TryLevelUpUpgrade(typeUpgrade type, bool rewarded);
  void LevelUPUpgrade(typeUpgrade type);
  void CheckIfUpgradeAvailable();
  // What CheckIfUpgradeAvailable tells the screen controller.
  int CountUpgradeAvailable() const;
  void InitTextUpgrade(const UpgradeHero& upgrade);
  void SetTextBullet();

  // "Rifle_Key_LvlUpgradeBullet" for a Rifle hero's magazine.
  std::string KeyUpgrade(typeUpgrade type) const;
  static std::string_view TypeHeroName(TypeHero type);
  static std::string_view TypeUpgradeName(typeUpgrade type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float Balance() const;
  void RefreshBulletText();
};
