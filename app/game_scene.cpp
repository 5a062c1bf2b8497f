#include "app/game_scene.h"

#include "combat/SoldierModel.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyModel.h"
#include "field/CaseModel.h"
#include "field/FieldSetup.h"
#include "flow/FocusPause.h"
#include "flow/GameManager_Game.h"
#include "flow/GameSetup.h"
#include "flow/LevelManager_IDLE.h"
#include "flow/LevelSetup.h"
#include "monetization/MonetizationSetup.h"
#include "monetization/NativeAdManger.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "screens/CTAScreensSetup.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/HeroUpgradeSetup.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/MenuBonusSetup.h"
#include "screens/MenuEndlessCooldownSetup.h"
#include "screens/Menu_PANEL.h"
#include "screens/MysteryPanelSetup.h"
#include "screens/ScreensSetup.h"
#include "screens/ShopPanelSetup.h"
#include "screens/TreasureKeysSetup.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/UsernamesManager.h"

namespace mb::app {

void addGameScenePreparation(SceneManager& scenes, const char* sceneName) {
  scenes.addScenePreparation(sceneName, {"soldiers", 2.f, [] {
    for (SoldierWeapon w : {SoldierWeapon::Rifle, SoldierWeapon::Sniper, SoldierWeapon::Bazooka,
                            SoldierWeapon::Grenade, SoldierWeapon::Minigun, SoldierWeapon::Pistol,
                            SoldierWeapon::Flamethrower, SoldierWeapon::RayGun, SoldierWeapon::Remote})
      for (int level = 1; level <= 5; ++level) SoldierModel::mesh(w, level);
  }});
  scenes.addScenePreparation(sceneName, {"enemies", 1.f, [] {
    EnemyModel::mesh(1.f);
    EnemyModel::mesh(1.35f);
  }});
  scenes.addScenePreparation(sceneName, {"field", 1.f, [] {
    CaseModel::tile();
    CaseModel::padlock();
  }});
}

namespace {

// The scene wakes only once it is built, so the managers' Instance statics are still empty
// here: hand the controller, the progression and the registry the menu's and the fight
// display's texts they write into. The controller knows every panel from the moment
// CreateScreens returns; a panel missing here is a broken build of the scene, said once.
void wireTexts(SceneManager& s, UIController* ui, GameManager_Game* gm, LevelManager_IDLE* levels) {
  if (!ui) return;
  Menu_PANEL* menu = ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN);
  if (!menu) log::error("Game scene: no menu panel, its unlock and best-score texts stay unwritten");
  if (menu && gm) {
    gm->textUnlockEndless = menu->textUnlockEndless;
    gm->textUnlockUpgradeHero = menu->textUnlockUpgradeHero;
  }
  if (menu && levels) levels->bestScoreText = menu->textBestScoreEndless;
  Gameplay_PANEL* fight = ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY);
  if (!fight) log::error("Game scene: no fight panel, the endless kill counter stays unwritten");
  if (EnemiesManager* enemies = s.findObjectOfType<EnemiesManager>(); enemies && fight)
    enemies->textCountKills = fight->textCountKills;
}

}  // namespace

void buildGameScene(SceneManager& s) {
  RenderSettings& look = RenderSettings::current();
  look.fog = true;
  look.fogColor = {0.78f, 0.86f, 0.92f};
  look.fogStartDistance = 18.f;
  look.fogEndDistance = 75.f;
  look.ambientLight = {0.48f, 0.5f, 0.55f};

  GameObject* cam = s.create("Main Camera");
  Camera* camera = cam->addComponent<Camera>();
  camera->fieldOfView = 52.f;
  camera->farClipPlane = 200.f;
  cam->transform().setPosition({0, 14.f, -12.f});
  cam->transform().lookAt({0, 0, 7.5f});

  GameObject* sun = s.create("Sun");
  sun->addComponent<Light>()->intensity = 1.05f;
  sun->transform().setEulerAngles({50.f, 30.f, 0.f});

  s.create("SoundManager")->addComponent<SoundManager>();
  UsernamesManager::Create(s);
  NativeAdManger::CreateInstance();
  CreateMonetizationManager(s);

  // The catalogue wakes before the progression, which tells it the level.
  CreateField(s);
  GameObject* bin = CreateBin(s);
  CreateEnemiesManager(s);
  LevelManager_IDLE* levels = CreateLevelProgression(s);
  UIController* ui = CreateScreens(s);
  if (ui) CreateShop(s, *ui);
  CreateMysteryGifts(s, ui);
  CreateCallsToAction(s);
  CreateBonuses(s, ui);
  WireEndlessCooldown(s, ui, levels);
  CreateHeroUpgradeScreen(s, ui);
  CreateTreasureKeys(s, ui);
  GameManager_Game* gm = CreateGameController(s);
  gm->BinObj = bin;
  wireTexts(s, ui, gm, levels);
  // Desktop habits: keys beside the mouse, and a fight that stops while the window is away.
  CreateKeyboardShortcuts(s);
  CreateFocusPause(s);
}

}  // namespace mb::app
