/*
 * Takes a snapshot of the running game and writes it as JSON, and turns places on the field into
 * screen pixels. addGameState drives the snapshot: it reads the managers through their static
 * instances, asks the small helpers for nested parts, then lets the other reports add theirs. A
 * block whose manager is absent is skipped, so its keys are missing rather than null. The order
 * matters once "field" is in, since later blocks take that key as the sign of the game scene. The
 * pixel functions share onScreen.
 */
#include "app/game_report.h"

#include "app/ads_report.h"
#include "app/bonus_report.h"
#include "app/gift_report.h"
#include "app/rewarded_report.h"
#include "app/shop_report.h"
#include "app/treasure_report.h"
#include "app/upgrade_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Turrel.h"
#include "combat/DroneScript.h"
#include "combat/Unit.h"
#include "economy/CurrencyManager.h"
#include "economy/MiniGameCurrencyUI.h"
#include "enemies/BossBehaviour.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyBehaviour.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "field/UnitsManager.h"
#include "flow/GameManager_Game.h"
#include "hero/Hero.h"
#include "hero/HeroSwap.h"
#include "monetization/GDPRManager.h"
#include "monetization/CTAManager.h"
#include "monetization/CTAScreen.h"
#include "flow/LevelManager_IDLE.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "screens/GameOver_PANEL.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/Menu_PANEL.h"
#include "screens/POPUP_NewUnit.h"
#include "screens/PopUP_NewWorld.h"
#include "screens/PopUP_Reward.h"
#include "screens/Success_PANEL.h"
#include "screens/TranslationManager.h"
#include "screens/UIController.h"

#include "settings/SoundManager.h"
#include "settings/UserConfig.h"

namespace mb::app {

namespace {

std::optional<glm::vec2> onScreen(glm::vec3 world) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const glm::vec3 p = camera->worldToScreenPoint(world);
  // A depth of 0 or less means the point is not in front of the camera, so its x and y would name
  // a pixel where nothing of it can be seen.
  if (p.z <= 0.f) return std::nullopt;
  return glm::vec2(p.x, p.y);
}

// The weapon in the hero's hands and whether its wheel is open (a hero with weapon modes only).
void weaponModeFields(nlohmann::json& report, const Hero& hero) {
  // The cast gives null for a hero without weapon modes, and "mode" and "wheel" then stay out of
  // the report.
  const auto* swap = dynamic_cast<const HeroSwap*>(&hero);
  if (!swap) return;
  report["mode"] = HeroSwap::ModeName(swap->CurrentMode());
  report["wheel"] = swap->isWeaponWheelOpen;
}

// The pop-up open over the menu, by kind; null with none.
nlohmann::json openPopup(const Menu_PANEL* menu) {
  if (!menu) return nullptr;
  auto open = [](const mb::Component* popup) { return popup && popup->gameObject().activeInHierarchy(); };
  // Only one kind is reported, so with several pop-ups open at once this order decides: NewWorld,
  // then NewUnit, then Reward.
  if (open(menu->popUPWorld.get())) return "NewWorld";
  if (open(menu->popUp.get())) return "NewUnit";
  if (open(menu->PopUP_Reward_.get())) return "Reward";
  return nullptr;
}

// The shooters of a kind that are still up (a turret or a drone is no field unit).
template <class Shooter>
int standing(mb::SceneManager& scenes) {
  int n = 0;
  // A shooter flagged Dead may still be in the scene, so the search result alone would count too
  // many.
  for (const Shooter* s : scenes.findObjectsOfType<Shooter>())
    if (!s->Dead) ++n;
  return n;
}

// Gives one entry per slot, empty slots included, so an entry's position, its "case" number and
// the index caseOnScreen takes all agree. Skipping a slot would shift every later one.
nlohmann::json fieldReport(const FieldManager& field) {
  nlohmann::json cases = nlohmann::json::array();
  for (size_t i = 0; i < field.listFieldCase.size(); ++i) {
    const FieldCase* c = field.listFieldCase[i].get();
    nlohmann::json entry;
    entry["case"] = static_cast<int>(i);
    // A null slot reads as locked with no unit, so a reader looking for an unlocked empty case
    // does not pick a case that is not there.
    entry["locked"] = c ? c->isLock : true;
    const Unit* unit = c ? c->unitOnIt.get() : nullptr;
    if (unit) {
      entry["unit"] = {{"id", unit->IDUnit}, {"level", unit->lvlUnit}, {"stars", unit->lvlStars},
                       {"price", unit->priceUnit}, {"class", unit->unitClass}};
    } else {
      entry["unit"] = nullptr;
    }
    cases.push_back(std::move(entry));
  }
  return cases;
}

// A state without its own line here, a newly added one included, is reported as WALK.
const char* bossStateName(EnemyBehaviour::State state) {
  switch (state) {
    case EnemyBehaviour::State::IDLE: return "IDLE";
    case EnemyBehaviour::State::ATTACK: return "ATTACK";
    case EnemyBehaviour::State::DEAD: return "DEAD";
    default: return "WALK";
  }
}

// The boss on the field (alive, or its wreck until it is gone); null without one.
nlohmann::json bossReport() {
  if (const BossBehaviour* boss = BossBehaviour::current.get()) {
    // A negative value stands for no countdown and becomes null below; exactly 0 is still reported
    // as 0.
    const float left = boss->CountdownLeft();
    // Life is held at 0 from below, so a boss left at -12.5 reads 0. Both arms of the countdown
    // choice are wrapped as JSON because a float and a nullptr share no type.
    return {{"life", std::max(boss->currentLifePoint, 0.f)},
            {"max", boss->lifePointMax},
            {"countdown", left >= 0.f ? nlohmann::json(left) : nlohmann::json(nullptr)},
            {"state", bossStateName(boss->current_State)}};
  }
  return nullptr;
}

nlohmann::json nukeReport(const GameManager_Game& gm) {
  // "ready" comes from the button itself, not from comparing the two stored numbers, so it need
  // not change at the moment "progress" reaches "target". The target falls back on the manager's
  // own count while none is stored.
  const bool ready = nukeButtonReady();
  return {{"progress", PlayerPrefs::GetInt("AvancementNuke", 0)},
          {"target", PlayerPrefs::GetInt(GameManager_Game::id_NukeCount, gm.killNeededForNukeStart)},
          {"ready", ready}};
}

// The call-to-action screen on display by its type's name; null with none.
nlohmann::json ctaReport() {
  const CTAManager* manager = CTAManager::Instance.get();
  const CTAScreen* screen = manager ? manager->currentCTADisplay.get() : nullptr;
  // The manager may still hold a screen that is hidden; that counts as none.
  if (!screen || !screen->gameObject().activeInHierarchy()) return nullptr;
  return std::string(CTAManager::TypeName(screen->ScreenIdentifier));
}

}  // namespace

const MiniGameCurrencyUI* rewardOnScreen() {
  const UIController* ui = UIController::Instance.get();
  if (!ui) return nullptr;
  const Success_PANEL* success = ui->PanelAs<Success_PANEL>(UIPanelName::LEVEL_SUCCESS);
  const GameOver_PANEL* gameOver = ui->PanelAs<GameOver_PANEL>(UIPanelName::GAME_OVER);
  // Either panel may be missing, which puts a null in the list, hence the test on w. The success
  // panel's reward wins if both are active.
  for (const MiniGameCurrencyUI* w : {success ? success->minGame.get() : nullptr,
                                      gameOver ? gameOver->miniGameEndLess.get() : nullptr})
    if (w && w->gameObject().activeInHierarchy()) return w;
  return nullptr;
}

// The reward part of the result screen on display, as rewardOnScreen finds it.
nlohmann::json wheelReport() {
  const MiniGameCurrencyUI* wheel = rewardOnScreen();
  if (!wheel) return nullptr;
  // An active button scaled down to almost nothing counts as not shown, so the scale is tested as
  // well as the active flag.
  auto shown = [](const mb::Ref<mb::GameObject>& go) {
    return go && go->activeInHierarchy() && go->transform().localScale().x > 0.01f;
  };
  // The angle is rounded to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5. Working
  // in double keeps the digits of a widened float out of the JSON.
  return {{"multiplier", wheel->currentMultiplicator},
          {"angle", std::round(static_cast<double>(wheel->currentAngle) * 10.0) / 10.0},
          {"rewarded", shown(wheel->buttonRewardedCollect)},
          {"plain", shown(wheel->buttonNormalCollect)},
          {"collected", wheel->collected}};
}

bool nukeButtonReady() {
  const UIController* ui = UIController::Instance.get();
  const Gameplay_PANEL* fight = ui ? ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY) : nullptr;
  const mb::Button* button = fight ? fight->nukeButton.get() : nullptr;
  return button && button->interactable() && button->gameObject().activeInHierarchy();
}

// The player's stored consent answer, and whether the consent window asks for one now.
void addConsentState(nlohmann::json& s) {
  // 1 is given and 2 is denied; any other value, such as the default 0 when nothing is stored,
  // reads "unknown".
  const int answer = PlayerPrefs::GetInt(GDPRManager::Key_ConsentUserResponse, 0);
  s["consent"] = answer == 1 ? "given" : answer == 2 ? "denied" : "unknown";
  s["consentWindow"] = GDPRManager::Instance && GDPRManager::Instance->WindowShown();
  s["language"] = TranslationManager::Language();
}

// The player's three switches and what the sound layer has played.
void addSoundState(nlohmann::json& s) {
  const SoundManager* sound = SoundManager::Instance.get();
  // The three switches are reported even without a sound manager; only "effects" and
  // "ambientPlaying" then fall back to 0 and false.
  s["sound"] = {{"fx", UserConfig::SoundFX()},
                {"ambient", UserConfig::AmbiantSound()},
                {"vibration", UserConfig::Vibration()},
                {"effects", sound ? sound->effectsPlayed() : 0},
                {"ambientPlaying", sound && sound->AmbientPlaying()},
                {"started", Audio::startedCount()}};
}

void addGameState(nlohmann::json& s) {
  addConsentState(s);
  addSoundState(s);
  if (const GameManager* gm = GameManager::Instance.get()) s["state"] = gameStateName(gm->CurrentGameState);
  // The last blow may take the base below 0 inside the game; a report says 0.
  if (const GameManager_Game* gm = GameManager_Game::Get()) s["life"] = std::max(0, gm->currentLifeCount);
  // The instance is held as the base type; if it is absent or of another type, the level, world
  // and mode keys are all left out.
  if (const auto* lvl = dynamic_cast<const LevelManager_IDLE*>(LevelManager::Instance.get())) {
    s["level"] = lvl->CurrentLevelIndex;
    s["world"] = lvl->indexWorld;
    s["levelInWorld"] = lvl->indexLevel;
    s["mode"] = lvl->currentModeType == LevelManager_IDLE::TypeGame::Endless ? "Endless" : "Normal";
  }
  if (const CurrencyManager* coins = CurrencyManager::Instance.get()) {
    s["coins"] = coins->totalCurrency;
    s["pending"] = coins->TMPCurrency;
  }
  if (const UnitsManager* units = UnitsManager::instance.get()) s["price"] = units->currentPriceUnit;
  // With an interface, "popup" and "wheel" are present even when null, so null means nothing is
  // open, while a missing key means there is no interface.
  if (const UIController* ui = UIController::Instance.get()) {
    s["panel"] = panelNameText(ui->TopPanelName());
    const Menu_PANEL* menu = ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN);
    s["tutorial"] = menu ? menu->tutoStepShown : 0;
    s["popup"] = openPopup(menu);
    s["wheel"] = wheelReport();
    s["cta"] = ctaReport();
    s["upgradeScreen"] = upgradeScreenReport(menu);
  }

  // Must stay above the hero, free coins and shop blocks, which test for this key.
  if (const FieldManager* field = FieldManager::instance.get()) s["field"] = fieldReport(*field);
  // Without a hero, "hero" is null when a field was reported and missing otherwise, which tells a
  // fallen hero from a scene that has none.
  if (Hero* hero = Hero::instance.get()) {
    // The value is cut, not rounded, to a whole number: 7.9 gives 7. A hero without this upgrade
    // gives 0.
    const Hero::UpgradeHero* bullets = hero->GetUpgrade(Hero::typeUpgrade::Bullet);
    s["hero"] = {{"ammo", bullets ? static_cast<int>(bullets->currentValueUpgrade) : 0},
                 {"reloading", hero->reLoading}};
    // Has to follow the assignment above, which replaces the whole "hero" object and would drop
    // these fields.
    weaponModeFields(s["hero"], *hero);
    s["hero"]["upgrades"] = heroUpgradeLevels(*hero);
  } else if (s.contains("field")) {
    s["hero"] = nullptr;  // the game scene's hero has fallen with its base
  }
  if (const EnemiesManager* enemies = EnemiesManager::instance.get()) {
    int alive = 0;
    // The list can hold null entries and enemies already in the DEAD state; neither counts as
    // alive.
    for (const auto& e : enemies->listEnemies)
      if (e && e->current_State != EnemyBehaviour::State::DEAD) ++alive;
    s["enemies"] = alive;
    s["kills"] = enemies->countKill;
    s["wave"] = enemies->maxEnemyWave;
    // The scene search goes through the enemies manager's engine, so turrets and drones are
    // reported only when that manager exists.
    s["turrets"] = standing<Turrel>(enemies->engine().scenes());
    s["drones"] = standing<DroneScript>(enemies->engine().scenes());
  }
  if (const GameManager_Game* gm = GameManager_Game::Get()) {
    s["boss"] = bossReport();
    s["nuke"] = nukeReport(*gm);
  }
  addAdsState(s);
  addBonusState(s);
  addTreasureState(s);
  if (s.contains("field")) s["freeCoins"] = freeCoinsReport();
  if (s.contains("field")) s["shop"] = shopReport();
  addGiftState(s);
}

std::optional<glm::vec2> caseOnScreen(int index) {
  const FieldManager* field = FieldManager::instance.get();
  // The sign is tested before the cast to size_t below, where -1 would turn into a huge index.
  if (!field || index < 0 || index >= static_cast<int>(field->listFieldCase.size())) return std::nullopt;
  const FieldCase* c = field->listFieldCase[static_cast<size_t>(index)].get();
  if (!c) return std::nullopt;
  return onScreen(c->transform().position());
}

std::optional<glm::vec2> binOnScreen() {
  const GameManager_Game* gm = GameManager_Game::Get();
  // The bin is handed to the controller only after the controller is created, so it can be null
  // while the controller exists.
  if (!gm || !gm->BinObj) return std::nullopt;
  return onScreen(gm->BinObj->transform().position());
}

int caseCount() {
  const FieldManager* field = FieldManager::instance.get();
  // Null slots are counted too, so an index below this count can still give no position in
  // caseOnScreen.
  return field ? static_cast<int>(field->listFieldCase.size()) : 0;
}

}  // namespace mb::app
