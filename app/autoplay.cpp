#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/bot_choices.h"
#include "app/game_report.h"
#include "app/scenes.h"
#include "app/session.h"
#include "economy/MiniGameCurrencyUI.h"
#include "enemies/BossBehaviour.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyBehaviour.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "flow/GameManager_Game.h"
#include "flow/LevelManager_IDLE.h"
#include "flow/WaveScript.h"
#include "hero/Hero.h"
#include "hero/HeroSwap.h"
#include "hero/HeroUpgradeUI.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/publisher.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"
#include "shop/MysteryManager.h"

namespace mb::app {

namespace {

// The army's damage per second at its current stats, every soldier on the field together.
double armyPower() {
  const FieldManager* field = FieldManager::instance.get();
  double power = 0;
  if (!field) return power;
  for (const auto& ref : field->listFieldCase) {
    const FieldCase* c = ref.get();
    const Unit* u = c ? c->unitOnIt.get() : nullptr;
    if (u && u->fireDelay > 0.f)
      power += static_cast<double>(u->damageUnit) / static_cast<double>(u->fireDelay);
  }
  return power;
}

// The normal wave's power (life per metre of wave, the game's own measure); 0 in an endless run.
double wavePower() {
  const auto* lvl = dynamic_cast<const LevelManager_IDLE*>(LevelManager::Instance.get());
  if (!lvl || lvl->currentModeType == LevelManager_IDLE::TypeGame::Endless) return 0;
  const WaveScript* wave = lvl->currentWave.get();
  return wave ? static_cast<double>(wave->WaveIntensity) : 0;
}

// The live enemy nearest the base, seen by the main camera; nullopt with none in view.
std::optional<glm::vec2> nearestEnemyOnScreen() {
  const EnemiesManager* enemies = EnemiesManager::instance.get();
  const Camera* camera = Camera::main();
  if (!enemies || !camera) return std::nullopt;
  const EnemyBehaviour* best = nullptr;
  for (const auto& ref : enemies->listEnemies) {
    const EnemyBehaviour* e = ref.get();
    if (!e || e->current_State == EnemyBehaviour::State::DEAD) continue;
    if (!best || e->distanceToEnd < best->distanceToEnd) best = e;
  }
  if (!best) return std::nullopt;
  // At the middle of what a shot can hit: a drone's or a gunship's body is high up.
  const mb::Collider* body = best->collider.get();
  const glm::vec3 aim = body ? best->transform().position() + body->center() * best->transform().lossyScale()
                             : best->transform().position() + glm::vec3(0.f, 0.8f, 0.f);
  const glm::vec3 p = camera->worldToScreenPoint(aim);
  if (p.z <= 0.f) return std::nullopt;
  return glm::vec2(p.x, p.y);
}

// The nuke is worth its charge when enemies have come near the base, or a boss is on the field.
bool nukeWorthIt() {
  const EnemiesManager* enemies = EnemiesManager::instance.get();
  if (!enemies) return false;
  constexpr float kNear = 18.f;  // metres from the base line
  for (const auto& ref : enemies->listEnemies) {
    const EnemyBehaviour* e = ref.get();
    if (!e || e->current_State == EnemyBehaviour::State::DEAD) continue;
    if (e->typeEnemy == EnemyBehaviour::Type::BOSS ? e->current_State == EnemyBehaviour::State::IDLE
                                                   : e->distanceToEnd < kNear)
      return true;
  }
  return false;
}

// The weapon the fight calls for: the bazooka when a boss, or a pack of enemies bunched
// around the one nearest the base, is within its reach; the rifle otherwise.
HeroSwap::Mode weaponFor(const HeroSwap& hero) {
  const EnemiesManager* enemies = EnemiesManager::instance.get();
  if (!enemies) return HeroSwap::Mode::Rifle;
  constexpr float kPack = 3.f;  // metres around the lead enemy
  constexpr int kPackSize = 5;
  const float reach = hero.modeStats[static_cast<size_t>(HeroSwap::Mode::Bazooka)].rangeInit;
  const glm::vec3 from = hero.transform().position();
  const EnemyBehaviour* lead = nullptr;
  for (const auto& ref : enemies->listEnemies) {
    const EnemyBehaviour* e = ref.get();
    if (!e || e->current_State == EnemyBehaviour::State::DEAD) continue;
    if (glm::length(e->transform().position() - from) > reach) continue;
    if (e->typeEnemy == EnemyBehaviour::Type::BOSS) return HeroSwap::Mode::Bazooka;
    if (!lead || e->distanceToEnd < lead->distanceToEnd) lead = e;
  }
  if (!lead) return HeroSwap::Mode::Rifle;
  int pack = 0;
  for (const auto& ref : enemies->listEnemies) {
    const EnemyBehaviour* e = ref.get();
    if (e && e->current_State != EnemyBehaviour::State::DEAD &&
        glm::length(e->transform().position() - lead->transform().position()) <= kPack)
      ++pack;
  }
  return pack >= kPackSize ? HeroSwap::Mode::Bazooka : HeroSwap::Mode::Rifle;
}

const char* wheelButton(HeroSwap::Mode mode) {
  switch (mode) {
    case HeroSwap::Mode::Gun:
      return "hero-gun";
    case HeroSwap::Mode::Bazooka:
      return "hero-bazooka";
    case HeroSwap::Mode::Rifle:
      break;
  }
  return "hero-rifle";
}

// Levels the hero has bought, all upgrades together.
int heroUpgradeLevels() {
  const Hero* hero = Hero::instance.get();
  int levels = 0;
  if (hero)
    for (const auto& [type, upgrade] : hero->dicoUpgrade) levels += upgrade.lvlUpgrade;
  return levels;
}

// Whether the hero has a level the coins pay for, while its screen is open to the player.
bool heroUpgradeAffordable(double coins) {
  const Hero* hero = Hero::instance.get();
  const UIController* ui = UIController::Instance.get();
  const Menu_PANEL* menu = ui ? ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN) : nullptr;
  const GameObject* access = menu ? menu->upgradeHERO_AccessButton.get() : nullptr;
  const Button* button = access ? access->getComponent<Button>() : nullptr;
  if (!hero || !menu || !menu->panelUpgrade || !button || !button->interactable()) return false;
  for (const auto& [type, upgrade] : hero->dicoUpgrade)
    if (upgrade.lvlUpgrade < upgrade.lvlUpgradeMAX && upgrade.NextPrice() <= coins) return true;
  return false;
}

}  // namespace

AutoplayBot::AutoplayBot(int attempts, std::ostream& out) : attempts_(attempts), out_(out) {}

AutoplayBot::Step AutoplayBot::beforeFrame(Session& session) {
  Engine& engine = session.engine();
  if (!failure_.empty()) return Step::Failed;
  if (engine.time().frameCount() < busyUntilFrame_ || session.queuedInputFrames() > 0) return Step::Playing;

  if (engine.scenes().activeScene() == kTreasureRoomScene) {
    if (engine.time().unscaledTime() >= nextActionTime_) actInTreasureRoom(session);
    return Step::Playing;
  }
  GameManager_Game* gm = GameManager_Game::Get();
  if (!gm || !gm->started()) return Step::Playing;  // the loading screen, or a scene just loaded

  // A new game controller is a new attempt (one load of the game scene), unless the scene came
  // back from the treasure room, whose visit belongs to the attempt whose menu opened it.
  if (gameManager_.get() != gm && backFromRoom_) {
    gameManager_ = gm;
    backFromRoom_ = false;
    pause(session, 0.4f, 0.8f);
  }
  if (gameManager_.get() != gm) {
    gameManager_ = gm;
    const nlohmann::json state = session.state();
    if (!pendingLine_.is_null()) {
      pendingLine_["coinsAfter"] = state.value("coins", 0.0);
      pendingLine_["ads"] = adsWatched_;
      out_ << pendingLine_.dump() << '\n' << std::flush;
      pendingLine_ = nullptr;
      ++played_;
      if (played_ >= attempts_) return Step::Done;
    }
    startAttempt(session, state);
  }

  if (engine.time().time() - startTime_ > kAttemptLimitSeconds) {
    failure_ = "autoplay: attempt " + std::to_string(played_ + 1) + " did not end within " +
               std::to_string(static_cast<int>(kAttemptLimitSeconds)) + " game seconds";
    return Step::Failed;
  }
  if (BossBehaviour::current) bossSeen_ = true;
  if (engine.time().unscaledTime() < nextActionTime_) return Step::Playing;
  if (AdService::showing()) {  // an ad: watch it out, then close it as a player would
    if (AdService::countdownLeft() <= 0.f) {
      // The rewarded placements are the ones named "…_mfzs"; the rest are interstitials.
      const std::optional<std::string> placement = AdService::shownPlacement();
      if (click(session, "AdClose") && placement && placement->ends_with("_mfzs")) ++adsWatched_;
    }
    pause(session, 0.3f, 0.6f);
    return Step::Playing;
  }

  switch (gm->CurrentGameState) {
    case GameState::INITIAL_STATE:
      actInMenu(session, session.state());
      break;
    case GameState::IN_GAME:
      actInFight(session);
      break;
    case GameState::LEVEL_SUCCESS:
    case GameState::GAME_OVER:
      if (!resultSeen_) {
        finishAttempt(session.state());
        resultSeen_ = true;
      }
      if (gm->CurrentGameState == GameState::GAME_OVER && !gm->endless) {
        click(session, "return");
        pause(session, 1.f, 1.5f);
      } else {
        actOnReward(session);
      }
      break;
    default:
      break;
  }
  return Step::Playing;
}

void AutoplayBot::startAttempt(Session& session, const nlohmann::json& state) {
  resultSeen_ = false;
  rewardedTried_ = false;
  rewardedBuyTried_ = false;
  rewardCardTried_ = false;
  ctaTried_ = false;
  adsWatched_ = 0;
  upgradesAtStart_ = heroUpgradeLevels();
  shopDrawn_ = false;
  giftTried_ = false;
  bossSeen_ = false;
  premiumTried_ = false;
  nukeVideoTried_ = false;
  sales_ = 0;
  lastField_ = nullptr;
  bought_ = nlohmann::json::array();
  armyPower_ = -1;
  wavePower_ = 0;
  nextWeaponChoice_ = 0;
  level_ = state.value("level", 1);
  coinsBefore_ = state.value("coins", 0.0);
  startTime_ = session.engine().time().time();
  startFrame_ = session.engine().time().frameCount();
  pause(session, 0.4f, 0.8f);  // a player looks before touching anything
}

void AutoplayBot::finishAttempt(const nlohmann::json& state) {
  Engine& engine = Engine::get();
  const GameManager_Game* gm = GameManager_Game::Get();
  const EnemiesManager* enemies = EnemiesManager::instance.get();
  const bool success = gm && gm->CurrentGameState == GameState::LEVEL_SUCCESS;
  nlohmann::ordered_json line;  // the fields in the order a reader expects them
  line["attempt"] = played_ + 1;
  line["level"] = level_;
  line["mode"] = gm && gm->endless ? "Endless" : "Normal";
  line["result"] = success ? "success" : "game_over";
  line["coinsBefore"] = coinsBefore_;
  line["coinsAfter"] = state.value("coins", 0.0);
  line["multiplier"] = 1.0;  // until the reward is collected through the wheel
  line["ads"] = 0;           // the videos watched, counted until the next attempt begins
  line["upgrades"] = armyPower_ >= 0 ? upgradesBought_ : heroUpgradeLevels() - upgradesAtStart_;
  line["kills"] = enemies ? enemies->countKill : 0;
  line["enemies"] = enemies ? enemies->maxEnemyWave : 0;
  line["boss"] = bossSeen_;
  line["life"] = state.value("life", 0);  // as `state` reports it: never below 0
  line["seconds"] = engine.time().time() - startTime_;
  line["frames"] = engine.time().frameCount() - startFrame_;
  line["armyPower"] = std::max(armyPower_, 0.0);
  line["wavePower"] = wavePower_;
  line["bought"] = bought_;
  if (gm && gm->endless) {
    lossesHere_ = 0;  // the next run waits for the next loss
  } else {  // a level that will not fall is counted for the endless rule
    if (success) {
      lossesHere_ = 0;
    } else if (lostLevel_ == level_) {
      ++lossesHere_;
    } else {
      lostLevel_ = level_;
      lossesHere_ = 1;
    }
  }
  pendingLine_ = std::move(line);  // printed once the next attempt shows the balance it left
}

namespace {

// The highest multiplier the needle still passes over on its way to the sweep's end (its
// current one included), sampled every half degree.
float bestAhead(const MiniGameCurrencyUI& wheel) {
  const float end = wheel.rangeAngle.y, step = end >= wheel.currentAngle ? 0.5f : -0.5f;
  float best = wheel.currentMultiplicator;
  for (float a = wheel.currentAngle; step > 0.f ? a < end : a > end; a += step)
    best = std::max(best, MiniGameCurrencyUI::MultiplierAt(wheel.listMultiplicator, a));
  return std::max(best, MiniGameCurrencyUI::MultiplierAt(wheel.listMultiplicator, end));
}

}  // namespace

void AutoplayBot::actOnReward(Session& session) {
  const MiniGameCurrencyUI* wheel = rewardOnScreen();
  if (!wheel) {
    pause(session, 0.2f, 0.4f);
    return;
  }
  if (wheel->collected) {
    if (!pendingLine_.is_null()) pendingLine_["multiplier"] = wheel->collectedMultiplicator;
    // A won level's gift gauge follows the coins: a full one is opened for its video (once),
    // then the bot goes on to the next level.
    const auto* gifts = session.engine().scenes().findObjectOfType<MysteryManager>();
    if (gifts && gifts->PanelOpen()) {
      const bool open = !giftTried_ && AdService::isReady("mystery_mfzs") && click(session, "mystery-unlock");
      if (open) giftTried_ = true;
      if (!open && !click(session, "mystery-continue")) click(session, "mystery-nothanks");
    }
    pause(session, 1.f, 1.5f);
    return;
  }
  // Looked at every frame while the needle sweeps: the wheel's part of `state` only.
  const nlohmann::json report = wheelReport();
  const bool rewarded = report.value("rewarded", false), plain = report.value("plain", false);
  // A player who accepts the video stops the needle on the best zone still ahead; once a
  // video gave nothing, the plain collect will do when it is offered.
  if (rewarded && !rewardedTried_) {
    if (wheel->currentMultiplicator >= bestAhead(*wheel)) {
      click(session, "collect-rewarded");
      rewardedTried_ = true;
      pause(session, 0.3f, 0.5f);
    }
    return;  // looks again next frame: the needle does not wait
  }
  if (plain) {
    click(session, "collect");
    pause(session, 1.f, 1.5f);
  }
}

bool AutoplayBot::takeMenuOffers(Session& session, const nlohmann::json& state) {
  const nlohmann::json none;
  if (state.value("popup", none) == "Reward") {  // the free unit's cards: the first one, for a video, once
    const bool pick = !rewardCardTried_;
    rewardCardTried_ = true;
    if (!pick || !click(session, "reward-unit-1")) click(session, "close");
    pause(session, 0.5f, 0.8f);
    return true;
  }
  if (!state.value("cta", none).is_null()) {  // a bonus's screen: its video, once
    const bool watch = !ctaTried_ && AdService::isReady("fast_mfzs");
    ctaTried_ = true;
    click(session, watch ? "cta-watch" : "cta-close");
    pause(session, 0.5f, 0.8f);
    return true;
  }
  // The first levels' tutorial first (steps 1 to 5 ask for a purchase, a merge, the fight);
  // the later steps only point at the hero upgrade and the endless tab.
  if (const int tutorial = state.value("tutorial", 0); tutorial >= 1 && tutorial <= 5) return false;
  if (!state.value("bonusOffer", none).is_null() && click(session, "bonus-offer")) {
    ctaTried_ = false;
    pause(session, 0.4f, 0.7f);
    return true;
  }
  if (state.value("freeCoins", none).value("ready", false) && click(session, "free-coins")) {
    pause(session, 0.4f, 0.7f);
    return true;
  }
  return false;
}

void AutoplayBot::actInMenu(Session& session, const nlohmann::json& state) {
  if (takeMenuOffers(session, state)) return;
  if (state.value("panel", std::string()) == "SHOP") {
    // One draw on the tab on screen, then back to the menu.
    if (state.value("shop", nlohmann::json()).value("drawing", false)) return pause(session, 0.5f, 0.8f);
    if (!shopDrawn_ && click(session, "shop-draw")) {
      shopDrawn_ = true;
      return pause(session, 0.5f, 0.8f);
    }
    click(session, "shop-close");
    shopDrawn_ = true;
    return pause(session, 0.4f, 0.6f);
  }
  // A full road of keys opens the treasure room.
  if (const nlohmann::json keys = state.value("keys", nlohmann::json());
      keys.is_object() && keys.value("count", 0) >= keys.value("max", 3) && click(session, "chest-room")) {
    backFromRoom_ = true;
    return pause(session, 0.5f, 0.8f);
  }
  if (const nlohmann::json screen = state.value("upgradeScreen", nlohmann::json()); screen.is_object()) {
    // Coins the army cannot use go to the hero: the cheapest level first, until none is paid for.
    const std::string block = bot::cheapestAffordableUpgrade(screen, state.value("coins", 0.0));
    click(session, block.empty() ? "upgrade-close" : ("upgrade-" + block).c_str());
    pause(session, 0.3f, 0.5f);
    return;
  }
  if (!state.value("popup", nlohmann::json()).is_null()) {
    click(session, "close");
    pause(session, 0.4f, 0.7f);
    return;
  }
  if (state.value("mode", std::string("Normal")) == "Endless") {
    // The endless page: the run the menu came for, else back to the normal page.
    if (wantEndless_ && state.value("endlessCooldown", nlohmann::json()).is_null() &&
        click(session, "endless")) {
      wantEndless_ = false;
    } else if (wantEndless_ && AdService::isReady("mission_mfzs") && click(session, "endless-ad")) {
      // the video ends the cool-down; the next look presses the run's button
    } else {
      wantEndless_ = false;
      click(session, "mode-normal");
    }
    pause(session, 0.3f, 0.5f);
    return;
  }
  const nlohmann::json& field = state["field"];
  const double coins = state.value("coins", 0.0), price = state.value("price", 0.0);
  if (lastField_.is_array()) {  // the purchase pressed last time: which kind it brought
    for (size_t i = 0; i < field.size() && i < lastField_.size(); ++i)
      if (lastField_[i]["unit"].is_null() && !field[i]["unit"].is_null())
        bought_.push_back(field[i]["unit"]["id"]);
    lastField_ = nullptr;
  }
  const int tutorial = state.value("tutorial", 0);
  const bool ads = AdService::isReady("level_up_mfzs");
  if (tutorial == 1 || tutorial == 3) {
    click(session, "buy");
    lastField_ = field;
  } else if (tutorial == 2 || tutorial == 5) {
    click(session, "start");
  } else if (const auto pair = bot::bestPair(field)) {
    carry(session, pair->second, pair->first);
  } else if (coins >= price && bot::freeCaseExists(field)) {
    click(session, "buy");
    lastField_ = field;
  } else if (const int spare = sales_ < (bot::rich(coins, price) ? kMaxSalesRich : kMaxSales) && coins >= price
                                   ? bot::caseToSell(field, price, coins)
                                   : -1;
             spare >= 0) {
    sell(session, spare);  // a full field with no pair: room for a purchase that may pair up
    ++sales_;
  } else if (heroUpgradeAffordable(coins)) {
    click(session, "upgrade-hero");
  } else if (!shopDrawn_ && !bot::freeCaseExists(field) && bot::shopDrawLeavesAUnitsPrice(state) &&
             click(session, "shop")) {
    // Spare coins (a unit's price still left after the draw) buy a random look in the shop.
  } else if (!rewardedBuyTried_ && bot::freeCaseExists(field) && click(session, "buy-rewarded")) {
    rewardedBuyTried_ = true;  // out of coins: one free unit for a video, then the fight
  } else if (const char* premium =
                 !premiumTried_ && ads && bot::freeCaseExists(field) ? bot::premiumToTake(field) : nullptr;
             premium && click(session, premium)) {
    premiumTried_ = true;  // still a free case: a premium soldier for a video
  } else if (tryEndless(session, state)) {
    return pause(session, 0.3f, 0.5f);
  } else {
    click(session, "start");
  }
  pause(session, 0.35f, 0.7f);
}

bool AutoplayBot::tryEndless(Session& session, const nlohmann::json& state) {
  const GameManager_Game* gm = GameManager_Game::Get();
  const int level = state.value("level", 1);
  if (!gm || level < gm->lvlUnlockEndLess) return false;
  // A level that will not fall gets a run after every loss (its coins may buy what the level
  // needs); every tenth level up to the thirtieth gets one on its first visit.
  const bool stuck = lostLevel_ == level && lossesHere_ >= kLossesBeforeEndless;
  const bool tenth =
      level % kEndlessEveryLevels == 0 && level <= kEndlessLookUntilLevel && endlessLevel_ != level;
  if (!stuck && !tenth) return false;
  const bool open =
      state.value("endlessCooldown", nlohmann::json()).is_null() || AdService::isReady("mission_mfzs");
  if (!open) return false;
  endlessLevel_ = level;
  wantEndless_ = click(session, "mode-endless");
  return wantEndless_;
}

void AutoplayBot::actInTreasureRoom(Session& session) {
  if (AdService::showing()) {  // the more-keys video, watched out
    if (AdService::countdownLeft() <= 0.f && click(session, "AdClose")) ++adsWatched_;
    return pause(session, 0.3f, 0.6f);
  }
  const nlohmann::json state = session.state();
  const nlohmann::json chests = state.value("chests", nlohmann::json());
  const int keys = state.value("keys", nlohmann::json()).value("count", 0);
  if (chests.is_array() && keys > 0)
    for (size_t i = 0; i < chests.size(); ++i)
      if (!chests[i].value("open", true) && click(session, ("chest-" + std::to_string(i + 1)).c_str()))
        return pause(session, 1.2f, 1.6f);
  if (click(session, "home")) return pause(session, 0.5f, 0.8f);
  if (!moreKeysTried_ && AdService::isReady("key_mfzs") && click(session, "more-keys")) {
    moreKeysTried_ = true;
    return pause(session, 0.5f, 0.8f);
  }
  moreKeysTried_ = false;  // the next visit may ask again
  click(session, "no-thanks");
  pause(session, 0.5f, 0.8f);
}

void AutoplayBot::actInFight(Session& session) {
  GameManager_Game* gm = GameManager_Game::Get();
  if (gm && gm->nukeTuto) {  // the game waits for the nuke button
    click(session, "nuke");
    pause(session, 0.5f, 0.8f);
    return;
  }
  noteFight();
  if (nukeButtonReady() && nukeWorthIt()) {
    click(session, "nuke");
    pause(session, 0.3f, 0.5f);
    return;
  }
  // Not charged but needed: the nuke for a video, once an attempt, on a level that has beaten
  // the army before; a first try is fought with what the army has.
  if (!nukeVideoTried_ && lostLevel_ == level_ && !nukeButtonReady() && nukeWorthIt() &&
      AdService::isReady("dj_mfzs") && click(session, "nuke-rewarded")) {
    nukeVideoTried_ = true;
    pause(session, 0.3f, 0.5f);
    return;
  }
  if (chooseHeroWeapon(session)) return;
  // Taps only while the hero has rounds; a reload is waited out.
  Hero* hero = Hero::instance.get();
  const Hero::UpgradeHero* bullets = hero ? hero->GetUpgrade(Hero::typeUpgrade::Bullet) : nullptr;
  const bool hasRounds = !hero || (!hero->reLoading && (!bullets || bullets->currentValueUpgrade >= 1.f));
  if (!hasRounds) {
    pause(session, 0.2f, 0.3f);
    return;
  }
  if (auto target = nearestEnemyOnScreen()) {
    Random& random = session.engine().random();
    tapAt(session, *target + glm::vec2(random.range(-6.f, 6.f), random.range(-6.f, 6.f)));
  } else if (gm && gm->firstLaunch && session.engine().time().timeScale() < 1.f) {
    const glm::ivec2 size = session.engine().screen().size();
    tapAt(session, glm::vec2(size) * glm::vec2(0.5f, 0.45f));  // the slowed first fight waits for a touch
  }
  pause(session, 0.3f, 0.5f);
}

bool AutoplayBot::chooseHeroWeapon(Session& session) {
  auto* hero = dynamic_cast<HeroSwap*>(Hero::instance.get());
  if (!hero || hero->Dead) return false;
  const GameObject* wheel = hero->weaponWheel.get();
  const bool wheelUp = wheel && wheel->activeSelf();
  // While the wheel moves its buttons still take the touches over them: wait it out.
  if (wheelUp && !hero->isWeaponWheelOpen) {
    pause(session, 0.1f, 0.2f);
    return true;
  }
  const double now = session.engine().time().time();
  const HeroSwap::Mode wanted = now < nextWeaponChoice_ ? hero->CurrentMode() : weaponFor(*hero);
  if (hero->isWeaponWheelOpen) {
    if (wanted == hero->CurrentMode()) {
      // Nothing to change after all: a tap up the road closes the wheel (and fires).
      tapAt(session, glm::vec2(session.engine().screen().size()) * glm::vec2(0.5f, 0.35f));
    } else {
      click(session, wheelButton(wanted));
      nextWeaponChoice_ = now + session.engine().random().range(4.f, 6.f);
    }
    pause(session, 0.3f, 0.5f);
    return true;
  }
  if (wanted == hero->CurrentMode()) return false;
  const Camera* camera = Camera::main();
  if (!camera) return false;
  const glm::vec3 p = camera->worldToScreenPoint(hero->transform().position() + glm::vec3(0.f, 1.f, 0.f));
  if (p.z <= 0.f) return false;
  tapAt(session, {p.x, p.y});
  pause(session, 0.6f, 0.8f);  // the wheel opens in half a second
  return true;
}

bool AutoplayBot::click(Session& session, const char* button) {
  std::string error;
  // A button that is not there (yet) is no fault of the game: the bot looks again later.
  const bool pressed = CanvasSystem::of(session.engine()).clickButton(button, error);
  busyUntilFrame_ = session.engine().time().frameCount() + 1;
  return pressed;
}

void AutoplayBot::carry(Session& session, int from, int to) {
  if (auto a = caseOnScreen(from), b = caseOnScreen(to); a && b) drag(session, *a, *b);
}

void AutoplayBot::sell(Session& session, int from) {
  if (auto a = caseOnScreen(from), b = binOnScreen(); a && b) drag(session, *a, *b);
}

void AutoplayBot::drag(Session& session, glm::vec2 start, glm::vec2 end) {
  const int glide = 24, rest = 21;
  std::vector<Session::FrameInput> frames;
  frames.push_back([start](Input& in) { in.pointerDown(start); });
  for (int i = 1; i <= glide; ++i) {
    const glm::vec2 p = start + (end - start) * (static_cast<float>(i) / static_cast<float>(glide));
    frames.push_back([p](Input& in) { in.pointerMoved(p); });
  }
  for (int i = 0; i < rest; ++i) frames.push_back([end](Input& in) { in.pointerMoved(end); });
  frames.push_back([end](Input& in) { in.pointerUp(end); });
  session.queueInput(std::move(frames));
}

void AutoplayBot::noteFight() {
  if (armyPower_ >= 0) return;
  // Upgrades are bought in the menu only: counted as the fight begins, while the hero that
  // bought them is still the one on the base (an endless run's end leaves none to ask).
  upgradesBought_ = heroUpgradeLevels() - upgradesAtStart_;
  armyPower_ = std::round(armyPower() * 10.0) / 10.0;
  wavePower_ = std::round(wavePower() * 10.0) / 10.0;
}

void AutoplayBot::tapAt(Session& session, glm::vec2 screen) {
  session.queueInput(
      {[screen](Input& in) { in.pointerDown(screen); }, [screen](Input& in) { in.pointerUp(screen); }});
}

void AutoplayBot::pause(Session& session, float minSeconds, float maxSeconds) {
  nextActionTime_ =
      session.engine().time().unscaledTime() + session.engine().random().range(minSeconds, maxSeconds);
}

}  // namespace mb::app
