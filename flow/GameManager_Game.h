#pragma once
// The game's attempt controller: the base's life, the game speed, the camera's move to the
// fight, buying and selling units, the bin, the player-driven tutorials and the nuke's launch.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "field/FieldManager.h"
#include "combat/EffectUP.h"
#include "economy/Nuke.h"
#include "field/FieldEffects.h"
#include "flow/GameManager.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"

class CurrencyManager;
class EnemiesManager;
class Hero;
class SoundManager;
class Unit;
class UnitsManager;

class GameManager_Game : public GameManager {
 public:
  struct TypeSpeed {
    std::string nameSpeed;
    float valueSpeed = 1.f;
  };

  static constexpr const char* id_NukeCount = "ID_NUKECount";
  // Far above any wave's 2.5 × its size; a stored target past it reads as the default.
  static constexpr int kMaxNukeTarget = 100000;
  static constexpr const char* key_Firstlaunch = "FirstLaunchGame";
  static constexpr const char* Key_TutoMenu = "TutoMenu";
  static constexpr const char* Key_SecondTutoGamePlay = "TutoGamePlay_2";
  static constexpr const char* Key_SecondMenuTuto = "TutoMenu_2";

  bool endless = false;
  bool firstLaunch = false;
  bool Tuto = false;
  bool Tuto2Menu = false;
  int countBuyTuto = 0;

  mb::Ref<EnemiesManager> enemyM;
  mb::Ref<FieldManager> fieldM;
  mb::Ref<CurrencyManager> currencyM;
  mb::Ref<UnitsManager> unitsM;
  mb::Ref<SoundManager> soundM;

  uint32_t layerFloor = 0;  // layer masks
  uint32_t layerEnemy = 0;
  uint32_t layerTiles = 0;
  uint32_t layerBin = 0;

  float timerGameOver = 2.f;
  float timerSuccess = 1.5f;
  float timerTransiCamFight = 1.f;
  FieldManager::posCamFieldCount camGame;
  mb::Ref<mb::Camera> mainCam;
  mb::Ref<Hero> hero;
  mb::Ref<mb::Transform> posEnd;
  int killNeededForNukeStart = 25;
  mb::Ref<mb::Transform> posLaunchNuke;
  NukeTemplate nuke_Script = MakeNukeTemplate();
  ParticleTemplate sellUnitParticle;
  EffectUPTemplate priceText;
  mb::Ref<mb::GameObject> BinObj;
  ParticleTemplate explosionGameOver;
  int lvlTutoNuke = 4;
  bool nukeTuto = false;
  int lvlUnlockEndLess = 8;
  mb::Ref<mb::Text> textUnlockEndless;
  int lvlUnlockUpgradeHero = 5;
  mb::Ref<mb::Text> textUnlockUpgradeHero;
  std::vector<mb::Ref<mb::GameObject>> listLockUI;
  float lvlDisplayLock = 2.f;
  mb::Ref<mb::AudioSource> audioS;
  mb::TweenHandle binTween;
  bool gameEND = false;
  // The life display (an interface object of the fight display) and its heart and count.
  mb::Ref<mb::Transform> lifeObj;
  glm::vec3 saveScaleLife{1.f};
  int InitLifeCount = 10;
  mb::Ref<mb::Transform> ImageLife;
  int currentLifeCount = 0;
  mb::Ref<mb::Text> textLife;
  // The point in the world where the fallen base blows up (1 unit under the blast).
  mb::Ref<mb::Transform> posExplosionGameOver;
  std::vector<TypeSpeed> speedList{{"x1", 1.f}, {"x2", 2.f}};
  int indexSpeed = 0;

  static GameManager_Game* Get();

  void StartGame(bool endLess) override;
  void GameOver() override;
  void LevelSuccess() override;

  void EndGame(bool success);
  void EditLife(int value);
  glm::vec3 GetPositionEnemyToGo(glm::vec3 enemyPosition) const;
  void BuyUnit();
  void CheckCanBuy(bool justBought);
  void CheckPriceALL();
  void SellUnit(Unit& unit);
  void DisplayBin(bool display);
  void BinSelect(bool select);
  void SetSpeed();
  void ResetSpeedGame();
  void PauseGame(bool pause);
  void SkipWave();
  void LaunchNuke();
  void RealLaunchNuke();
  void DisplayTutoNuke();
  void Displaylife();
  void RestartGame();

 protected:
  void Start() override;
  void Update() override;

 private:
  void InitGame();
  void InitLife();
  // Stored "ID_NUKECount": the kills the next nuke needs, in [1, kMaxNukeTarget].
  int StoredNukeTarget() const;
  // The count the life display shows: the life, never below 0 (a last hit may take more
  // than is left).
  static std::string LifeText(int life);
  void ShowSalePrice(glm::vec3 position, const std::string& text);
  void SpawnSaleBurst(glm::vec3 position);
  void SpawnBaseExplosion(glm::vec3 position);
};
