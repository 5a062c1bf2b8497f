/*
 * Runs a battlefield scene from the menu to the end of the fight. Start collects the managers and
 * picks the tutorial stage from stored flags, then StartGame moves the camera, starts the wave and
 * sets up the nuke. Lives reaching zero lead through EditLife to EndGame, which schedules either
 * LevelSuccess or GameOver after a delay. Purchases, sales, speed changes and nuke launches act on
 * the same cached references, which are checked before use because a manager may be absent. The
 * time scale is shared by speed, pauses and tutorials, so the last one to set it wins.
 */
#include "flow/GameManager_Game.h"

#include <algorithm>
#include <charconv>

#include "combat/Unit.h"
#include "economy/CurrencyManager.h"
#include "economy/Nuke.h"
#include "enemies/ShakeCamera.h"
#include "enemies/EnemiesManager.h"
#include "field/UnitsManager.h"
#include "flow/GlobalDate.h"
#include "flow/LevelManager_IDLE.h"
#include "hero/Hero.h"
#include "hero/HeroUpgradeUI.h"
#include "monetization/NativeAdManger.h"
#include "monetization/SDKEventManager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/StoreFlags.h"
#include "settings/StoredValue.h"
#include "settings/VibrationManager.h"

namespace {

// "25", "12.5", "0.1": the shortest text that reads back as the same float.
std::string shortestDecimal(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the text is built from the range it filled.
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

// Gives null when there is no controller or when it is only the base type, so callers check the
// result.
GameManager_Game* GameManager_Game::Get() { return dynamic_cast<GameManager_Game*>(Instance.get()); }

// ---------------------------------------------------------------- scene start

void GameManager_Game::Start() {
  // Must come first: it fills uiC and lvlM, which InitGame and the unlock checks below use.
  GameManager::Start();
  InitGame();

  const int level = lvlM ? lvlM->CurrentLevelIndex : 1;
  for (const auto& obj : listLockUI)
    if (mb::GameObject* go = obj.get()) go->setActive(lvlDisplayLock <= static_cast<float>(level));

  if (mb::Text* t = textUnlockEndless.get()) t->setText("第 " + std::to_string(lvlUnlockEndLess) + " 关");
  if (mb::Text* t = textUnlockUpgradeHero.get()) t->setText("第 " + std::to_string(lvlUnlockUpgradeHero) + " 关");
  if (UIController* ui = uiC.get()) {
    ui->DisplayEndlessButton(level >= lvlUnlockEndLess);
    ui->DisplayUpgradeHeroButton(level >= lvlUnlockUpgradeHero);
    // At most one hint is shown, and the hero's goes first: on a level that unlocks both, the
    // endless hint waits until the hero flag is set.
    if (level >= lvlUnlockUpgradeHero && !ReadFlag(HeroUpgradeUI::kKeyFirstTimeUpgrade, false))
      ui->DisplayTuToMenuStep(6);
    else if (level >= lvlUnlockEndLess && !ReadFlag("FirstEndless", false))
      ui->DisplayTuToMenuStep(8);
  }
}

void GameManager_Game::InitGame() {
  if (LevelManager_IDLE* lvl = lvlM.get()) lvl->StartLevel();

  enemyM = EnemiesManager::instance;
  fieldM = FieldManager::instance;
  currencyM = CurrencyManager::Instance;
  unitsM = UnitsManager::instance;
  soundM = SoundManager::Instance;
  if (FieldManager* field = fieldM.get()) field->Init();

  InitLife();

  mainCam = mb::Camera::main();
  if (FieldManager* field = fieldM.get()) camGame = field->GetPosCam();
  if (mb::Camera* cam = mainCam.get(); cam && camGame.posCam) {
    cam->transform().setPosition(camGame.posCam->position());
    cam->transform().setRotation(camGame.posCam->rotation());
  }

  const int price = unitsM ? unitsM->currentPriceUnit : 0;
  // The flags are tested in tutorial order, so one stage runs per scene start: the first launch
  // goes straight into a fight, the next stage teaches a purchase in the menu, and the last a
  // second purchase. StartGame relies on the references collected above.
  if (!ReadFlag(key_Firstlaunch, false)) {
    firstLaunch = true;
    if (UIController* ui = uiC.get()) ui->HideTutoGamePlay();
    StartGame(false);
  } else if (!ReadFlag(Key_TutoMenu, false)) {
    // Tops up the coins for two purchases at the current price. With a price of 10, a total of 15
    // is below 20, so 20 more are added; a total of 20 is left alone.
    if (CurrencyManager* coins = currencyM.get(); coins && coins->totalCurrency < 2.f * static_cast<float>(price))
      coins->AddCurrency(2.f * static_cast<float>(price), 0.f);
    Tuto = true;
    if (UIController* ui = uiC.get()) ui->DisplayTuToMenuStep(1);
  } else if (!ReadFlag(Key_SecondMenuTuto, false)) {
    if (UIController* ui = uiC.get()) ui->DisplayTuToMenuStep(3);
    Tuto2Menu = true;
  }

  // The bin is hidden by a zero scale, not deactivated; DisplayBin grows it from there.
  if (mb::GameObject* bin = BinObj.get()) bin->transform().setLocalScale(glm::vec3(0.f));
  CheckCanBuy(false);
}

void GameManager_Game::InitLife() {
  currentLifeCount = InitLifeCount;
  if (mb::Text* t = textLife.get()) t->text = LifeText(currentLifeCount);
  if (mb::Transform* life = lifeObj.get()) {
    // Saved before the scale is zeroed, because Displaylife grows the object back to this value. A
    // second call while it is still hidden would save zero.
    saveScaleLife = life->localScale();
    life->setLocalScale(glm::vec3(0.f));
  }
}

// Never shows a negative count: a hit of 3 on the last life leaves -2 in the counter but "0" on
// the screen.
std::string GameManager_Game::LifeText(int life) { return std::to_string(std::max(life, 0)); }

void GameManager_Game::Displaylife() {
  if (mb::Transform* life = lifeObj.get())
    engine().tweens().scale(*life, saveScaleLife, 0.2f).setEase(mb::Ease::OutBack);
}

// ---------------------------------------------------------------- the fight

void GameManager_Game::StartGame(bool endLess) {
  SoundManager::Play("LaunchWave", audioS.get());
  if (UIController* ui = uiC.get()) ui->InitBonusInGame();
  endless = endLess;
  VibrationManager::VibrateHeavy();

  GameManager::StartGame(endLess);

  if (FieldManager* field = fieldM.get()) field->StartGameField();
  if (LevelManager_IDLE* lvl = lvlM.get()) lvl->StartWave(endless);

  const int level = lvlM ? lvlM->CurrentLevelIndex : 1;
  if (endless) {
    mb::AnalyticsService::Event("endless");
  } else if (NativeAdManger* ads = NativeAdManger::Instance()) {
    ads->LevelEnterStat(level);
  }

  if (Hero* h = hero.get()) h->ReadyToFight();
  Displaylife();

  if (mb::Camera* cam = mainCam.get(); cam && camGame.posCamFight) {
    mb::Transform& camT = cam->transform();
    engine().tweens().move(camT, camGame.posCamFight->position(), timerTransiCamFight);
    mb::Ref<GameManager_Game> self(this);
    engine()
        .tweens()
        .rotate(camT, camGame.posCamFight->eulerAngles(), timerTransiCamFight)
        .onComplete([self] {
          // On the first launch the fight slows to a fifth once the camera has arrived. The
          // controller is looked up through a Ref, since it may be gone by the time the rotation
          // ends.
          if (GameManager_Game* gm = self.get(); gm && gm->firstLaunch) gm->engine().time().setTimeScale(0.2f);
        });
  }

  UIController* ui = uiC.get();
  if (endless) {
    if (ui) ui->InitEndLess();
  } else if (ui) {
    WaveScript* wave = lvlM ? lvlM->currentWave.get() : nullptr;
    ui->InitJauge(wave ? static_cast<int>(wave->listEnemies.size()) : 0);
  }
  // Skipped in the very first fight and shown once in a later one; the flag is written as soon as
  // it is displayed, so leaving the fight early does not bring it back.
  if (!firstLaunch && !ReadFlag(Key_SecondTutoGamePlay, false)) {
    if (ui) ui->DisplayTutoGamePlay(2, true);
    mb::PlayerPrefs::SetInt(Key_SecondTutoGamePlay, 1);
  }
  // Endless fights get the nuke button whatever the level. Otherwise lvlTutoNuke decides: if it
  // were 5, levels 1 to 4 would get nothing, level 5 the tutorial after a delay of 6, and level 6
  // onwards the button.
  if (endless) {
    if (ui) ui->InitNukeButtonEndLess(StoredNukeTarget());
  } else if (level == lvlTutoNuke) {
    Invoke("DisplayTutoNuke", 6.f, [this] { DisplayTutoNuke(); });
  } else if (level > lvlTutoNuke) {
    if (ui) ui->InitNukeButton(StoredNukeTarget());
  }
}

void GameManager_Game::EndGame(bool success) {
  // The first result counts. Later calls during the delay before the result screen are ignored,
  // and EditLife stops changing the lives.
  if (gameEND) return;
  if (endless)
    if (LevelManager_IDLE* lvl = lvlM.get()) lvl->StopEndless();
  gameEND = true;

  // Win or lose, the first fight is marked as done, so the next scene start goes on to the menu
  // tutorial. The fight's coins are raised to two purchases: at a price of 10, 7 become 20, while
  // 30 stay.
  if (firstLaunch) {
    const float price = unitsM ? static_cast<float>(unitsM->currentPriceUnit) : 0.f;
    if (CurrencyManager* coins = currencyM.get(); coins && coins->TMPCurrency < 2.f * price)
      coins->SetTMPCurrency(2.f * price);
    mb::PlayerPrefs::SetInt(key_Firstlaunch, 1);
  }
  // Also ends the first fight's slow motion, as the scale goes to that of the first speedList
  // entry.
  ResetSpeedGame();

  // A success reported with no lives left is handled as a defeat.
  if (success && currentLifeCount > 0) {
    Invoke("LevelSuccess", timerSuccess, [this] { LevelSuccess(); });
    return;
  }

  if (EnemiesManager* enemies = enemyM.get()) enemies->DestroyAll();
  if (FieldManager* field = fieldM.get()) field->DestroyUnit();
  if (Hero* h = hero.get()) h->Die();
  if (mb::Camera* cam = mainCam.get()) ShakeCamera::On(cam->gameObject(), 0.7f, 0.2f);
  if (mb::Transform* blast = posExplosionGameOver.get())
    SpawnBaseExplosion(blast->position() + glm::vec3(0.f, 1.f, 0.f));
  SoundManager::Play("nukeExplose", 1.f);
  Invoke("GameOver", timerGameOver, [this] { GameOver(); });
}

void GameManager_Game::LevelSuccess() {
  mb::PrefsBatch batch;  // the level's keys are saved together
  SoundManager::Play("WinWave", audioS.get());
  // Copied before LevelUp runs below, so the statistic names the level just won.
  const int level = lvlM ? lvlM->CurrentLevelIndex : 1;
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelSueccessStat(level);
  GlobalDate::gameState = GlobalDate::GameState::SUCCESS;
  GameManager::LevelSuccess();
  if (LevelManager* progression = LevelManager::Instance.get()) progression->LevelUp();
  VibrationManager::VibrateSuccess();
  // Listeners run after LevelUp, so they already find the progression advanced, but before the
  // success screen is filled.
  OnGameEnded.invoke();
  if (UIController* ui = uiC.get()) ui->InitSuccessScreen();
}

void GameManager_Game::GameOver() {
  SoundManager::Play("LoseWave", audioS.get());
  const int level = lvlM ? lvlM->CurrentLevelIndex : 1;
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelFailStat(level);
  GlobalDate::gameState = GlobalDate::GameState::FAIL;
  // Unlike the base LevelSuccess, the base GameOver sends no event, so LevelFailed is sent below.
  // The level is not advanced, and the same one can be tried again.
  GameManager::GameOver();
  VibrationManager::VibrateFailure();
  OnGameEnded.invoke();
  SDKEventManager::LevelFailed();
  if (UIController* ui = uiC.get()) ui->InitGameOver();
}

// The value is signed and added: -1 takes 3 lives to 2. Gains have no upper limit here, and a
// total of 0 or less ends the fight as a defeat.
void GameManager_Game::EditLife(int value) {
  if (gameEND) return;
  VibrationManager::VibrateMedium();
  currentLifeCount += value;
  if (mb::Text* t = textLife.get()) t->text = LifeText(currentLifeCount);
  if (mb::Transform* heart = ImageLife.get()) {
    // Hits in quick succession would otherwise start from a half-shrunk heart. The two yoyo loops
    // go from 1 to 0.8 and back.
    heart->setLocalScale(glm::vec3(1.f));
    engine().tweens().scale(*heart, 0.8f, 0.1f).setLoops(2, mb::LoopType::Yoyo);
  }
  if (currentLifeCount <= 0) EndGame(false);
}

glm::vec3 GameManager_Game::GetPositionEnemyToGo(glm::vec3 enemyPosition) const {
  const mb::Transform* end = posEnd.get();
  if (!end) return enemyPosition;
  const glm::vec3 p = end->position();
  // Enemies keep their own lane within 5 units of the end point. With the end at x = 2 the range
  // is -3 to 7, so an enemy at 4 keeps 4 and one at 10 heads for 7.
  return {glm::clamp(enemyPosition.x, p.x - 5.f, p.x + 5.f), p.y, p.z};
}

// ---------------------------------------------------------------- buying and selling

void GameManager_Game::BuyUnit() {
  mb::PrefsBatch batch;  // the unit's case, the coins and the price index are saved together
  FieldManager* field = fieldM.get();
  UnitsManager* units = unitsM.get();
  CurrencyManager* coins = currencyM.get();
  const float price = units ? static_cast<float>(units->currentPriceUnit) : 0.f;

  // Tutorial purchases check neither coins nor free places and leave the price as it is, since
  // UpdatePrice is not called. The flag is stored with the purchase, so a finished stage is not
  // offered again.
  if (Tuto || Tuto2Menu) {
    SoundManager::Play("BuyUnit", audioS.get());
    ++countBuyTuto;
    if (field) field->SpawnUnit(0, 1, 1);
    if (coins) coins->RemoveCurrency(price);
    mb::PlayerPrefs::SetInt(Tuto ? Key_TutoMenu : Key_SecondMenuTuto, 1);
    if (UIController* ui = uiC.get()) ui->DisplayTuToMenuStep(Tuto ? 2 : 4);
  } else if (coins && field && units && coins->totalCurrency >= price && field->HasFreePlace()) {
    SoundManager::Play("BuyUnit", audioS.get());
    field->SpawnUnitRandom(1, 1);
    coins->RemoveCurrency(price);
    units->UpdatePrice();
    if (Hero* h = hero.get()) h->CheckIfUpgradeAvailable();
  } else {
    // Too few coins, a full field and a missing manager all end here with the same feedback.
    SoundManager::Play("Error", audioS.get());
    if (UIController* ui = uiC.get()) ui->ShakeButtonBuy();
  }
  CheckCanBuy(true);
}

void GameManager_Game::CheckCanBuy(bool justBought) {
  UIController* ui = uiC.get();
  if (!ui) return;
  const CurrencyManager* coins = currencyM.get();
  const UnitsManager* units = unitsM.get();
  FieldManager* field = fieldM.get();
  // Covers the coins only. The free place is passed on separately, so the interface can tell the
  // two reasons apart.
  const bool canBuy = coins && units && coins->totalCurrency >= static_cast<float>(units->currentPriceUnit);
  ui->CheckCanBuy(canBuy, field && field->HasFreePlace(), justBought);
  // The first tutorial's purchase is always the coin one, whatever the ad could offer.
  if (Tuto)
    if (Menu_PANEL* menu = ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN)) menu->UpdateTUTOButton();
}

void GameManager_Game::CheckPriceALL() {
  // Only the hero's upgrade is checked again here; the unit button is refreshed by CheckCanBuy.
  if (Hero* h = hero.get()) h->CheckIfUpgradeAvailable();
}

void GameManager_Game::SellUnit(Unit& unit) {
  mb::PrefsBatch batch;
  SoundManager::Play("SellUnit", audioS.get());
  // Without a bin, the price label and the burst appear at the unit itself.
  const glm::vec3 binPosition = BinObj ? BinObj->transform().position() : unit.transform().position();
  ShowSalePrice(binPosition, "+" + shortestDecimal(unit.priceUnit));
  if (UnitsManager* units = unitsM.get()) units->SellUnit(unit.IDUnit);
  SpawnSaleBurst(binPosition);
  if (CurrencyManager* coins = currencyM.get()) coins->AddCurrency(unit.priceUnit, 0.5f);
  if (Hero* h = hero.get()) h->CheckIfUpgradeAvailable();
}

void GameManager_Game::ShowSalePrice(glm::vec3 position, const std::string& text) {
  mb::SceneManager& scenes = engine().scenes();
  mb::GameObject* label = priceText.instantiate(scenes, position, glm::quat(1.f, 0.f, 0.f, 0.f));
  if (!label) return;
  mb::TextMesh* mesh = label->getComponent<mb::TextMesh>();
  if (mesh) mesh->text = text;
  mb::Transform& t = label->transform();
  // The label pops up from nothing within 0.15 while rising 5 units within 0.2. It holds until
  // 0.7, fades over 0.1 and is then destroyed.
  t.setLocalScale(glm::vec3(0.f));
  mb::TweenManager& tweens = engine().tweens();
  tweens.scale(t, 1.f, 0.15f).setEase(mb::Ease::OutBack);
  tweens.moveY(t, position.y + 5.f, 0.2f);
  if (mesh) {
    const glm::vec4 start = mesh->color;
    mb::Ref<mb::TextMesh> ref(mesh);
    tweens.value(label, 1.f, 0.f, 0.1f, [ref, start](float a) {
      // Scales the label's own alpha, so a colour that starts at 0.8 passes 0.4 halfway instead of
      // jumping to full opacity first.
      if (mb::TextMesh* m = ref.get()) m->color = glm::vec4(glm::vec3(start), start.a * a);
    }).setDelay(0.7f).onComplete([label = mb::Ref<mb::GameObject>(label)] {
      if (mb::GameObject* go = label.get()) go->scenes().destroy(go);
    });
  }
}

void GameManager_Game::SpawnSaleBurst(glm::vec3 position) {
  sellUnitParticle.instantiate(engine().scenes(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void GameManager_Game::SpawnBaseExplosion(glm::vec3 position) {
  explosionGameOver.instantiate(engine().scenes(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void GameManager_Game::DisplayBin(bool display) {
  mb::GameObject* bin = BinObj.get();
  if (!bin) return;
  // A show and a hide in quick succession would otherwise both drive the scale. Showing restarts
  // from zero, while hiding shrinks from the current size.
  binTween.kill();
  if (display) bin->transform().setLocalScale(glm::vec3(0.f));
  binTween = engine().tweens().scale(bin->transform(), display ? 1.f : 0.f, 0.2f).setEase(mb::Ease::InBack);
}

void GameManager_Game::BinSelect(bool select) {
  if (mb::GameObject* bin = BinObj.get())
    engine().tweens().scale(bin->transform(), select ? 1.1f : 1.f, 0.1f).setEase(mb::Ease::InBack);
}

// ---------------------------------------------------------------- speed and pauses

void GameManager_Game::SetSpeed() {
  if (speedList.empty()) return;
  // Wraps round to the first entry: with three speeds the index goes 0, 1, 2, 0. The check above
  // keeps the modulo from dividing by zero.
  indexSpeed = (indexSpeed + 1) % static_cast<int>(speedList.size());
  const TypeSpeed& speed = speedList[static_cast<size_t>(indexSpeed)];
  if (UIController* ui = uiC.get()) ui->SetSpeedButton(speed);
  engine().time().setTimeScale(speed.valueSpeed);
}

void GameManager_Game::ResetSpeedGame() {
  if (speedList.empty()) return;
  indexSpeed = 0;
  if (UIController* ui = uiC.get()) ui->SetSpeedButton(speedList[0]);
  engine().time().setTimeScale(speedList[0].valueSpeed);
}

// Resuming sets 1, whichever speed was chosen before. A caller that wants the earlier speed back
// must save it itself, as FocusPause does.
void GameManager_Game::PauseGame(bool pause) { engine().time().setTimeScale(pause ? 0.f : 1.f); }

void GameManager_Game::SkipWave() {
  if (EnemiesManager* enemies = enemyM.get()) enemies->KilLAllUnit();
}

// ---------------------------------------------------------------- the nuke

void GameManager_Game::LaunchNuke() {
  // The tutorial's launch lifts the pause set by DisplayTutoNuke, without which the fight would
  // stay frozen. It leaves the stored kill target unchanged.
  if (nukeTuto) {
    nukeTuto = false;
    engine().time().setTimeScale(1.f);
    if (UIController* ui = uiC.get()) ui->DisplayTutoGamePlay(3, false);
  } else {
    const int waveSize = enemyM ? enemyM->maxEnemyWave : 0;
    // The fraction is cut off: a wave of 15 gives 37 kills. Without an enemy manager the result is
    // 0, which StoredNukeTarget treats as out of range when it is read.
    const int target = endless ? 2 * killNeededForNukeStart : static_cast<int>(2.5 * waveSize);
    mb::PlayerPrefs::SetInt(id_NukeCount, target);
  }
  SoundManager::Play("nukeLaunch", audioS.get());
  if (UIController* ui = uiC.get()) ui->DisplayInfoNuke();
  Invoke("RealLaunchNuke", 1.f, [this] { RealLaunchNuke(); });
  VibrationManager::VibrateMedium();
}

int GameManager_Game::StoredNukeTarget() const {
  // At least one kill: a target of 0 or less would hand out a charged nuke at every fight.
  return ReadStoredInt(id_NukeCount, killNeededForNukeStart, 1, kMaxNukeTarget, OutOfRange::Default);
}

void GameManager_Game::RealLaunchNuke() {
  mb::Transform* from = posLaunchNuke.get();
  // The bomb starts 20 units above the launch point, or above the world origin if none is set.
  const glm::vec3 position = (from ? from->position() : glm::vec3(0.f)) + glm::vec3(0.f, 20.f, 0.f);
  const glm::quat rotation = from ? from->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
  mb::GameObject* bomb = nuke_Script.instantiate(engine().scenes(), position, rotation);
  if (Nuke* nuke = bomb ? bomb->getComponent<Nuke>() : nullptr) nuke->Launch();
}

void GameManager_Game::DisplayTutoNuke() {
  // This runs some time after StartGame asked for it, and by then the result may be in; pausing
  // would freeze the end screen.
  if (GlobalDate::gameState != GlobalDate::GameState::FIGHT) return;
  nukeTuto = true;
  if (UIController* ui = uiC.get()) ui->DisplayTutoGamePlay(3, true);
  engine().time().setTimeScale(0.f);
}

// ---------------------------------------------------------------- leaving

void GameManager_Game::RestartGame() {
  // The tweens are stopped before the objects they animate go away with the scene.
  engine().tweens().killAll();
  engine().time().setTimeScale(1.f);
  engine().scenes().reloadScene();
}

void GameManager_Game::Update() {
  // The keys work during a fight only. B and N change the level first and then reload, so the new
  // scene starts on the changed level; B wins if both are pressed in one frame.
  if (!InGame()) return;
  mb::Input& input = engine().input();
  if (input.getKeyDown("M")) SkipWave();
  LevelManager_IDLE* lvl = lvlM.get();
  if (!lvl) return;
  if (input.getKeyDown("B")) {
    lvl->LevelDown();
    RestartGame();
  } else if (input.getKeyDown("N")) {
    lvl->LevelUp();
    RestartGame();
  }
}
