/*
 * Runs the timed bonuses and the menu widget that offers them. Awake indexes the listed bonuses by
 * ID; Start resumes those whose timers are running and fills the available set, from which the
 * widget draws. Activating a bonus takes it out of that set, and stopping it can put it back. The
 * offer cycle is a chain of a random wait, DisplayWidget, a visible period and HideWidget, then
 * the next wait. It rests when there is nothing to offer or the home screen is not showing, until
 * StartDisplayWidget is called again.
 */
#include "economy/BonusManager.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/GlobalDate.h"
#include "flow/LevelManager.h"
#include "monetization/CTAManager.h"
#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "settings/VibrationManager.h"

namespace {

// The offer's placement: its readiness gates every offer.
constexpr const char* kOfferPlacement = "fast_mfzs";
// Key shared by Invoke and CancelInvoke, so a waiting offer can be cancelled by name.
constexpr const char* kOfferCall = "DisplayWidget";
constexpr float kWidgetScaleTime = 0.2f;  // in and out, seconds
constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 0.5f;  // one way, seconds

// Without a level manager the stored level is used, and 1 when none is stored.
int CurrentLevel() {
  if (const LevelManager* levels = LevelManager::Instance.get()) return levels->CurrentLevelIndex;
  return mb::PlayerPrefs::GetInt("LM_CurrentLevel", 1);
}

}  // namespace

void BonusManager::Awake() {
  instance = this;
  // Reads the engine's generator without drawing from it.
  random_.initState(engine().random().state()[0] ^ 0xB0A05u);
  // emplace keeps the first entry of a repeated ID; the later one is only logged.
  for (const Bonus& bonus : listBonus) {
    if (!dicoBonus.emplace(bonus.ID, bonus).second)
      mb::log::error("Bonus already in dico : " + std::string(bonusName(bonus.ID)));
  }
}

void BonusManager::OnDestroy() {
  // Clears the pointer only while it still refers to this object, so another instance that has
  // taken over stays registered.
  if (instance.get() == this) instance = nullptr;
}

// A missing game manager counts as being in the menu.
bool BonusManager::InMenu() {
  const GameManager* gm = GameManager::Instance.get();
  return !gm || gm->CurrentGameState == GameState::INITIAL_STATE;
}

BonusScript* BonusManager::script(ID_Bonus id) const {
  auto it = dicoBonus.find(id);
  return it == dicoBonus.end() ? nullptr : it->second.script.get();
}

void BonusManager::Start() {
  if (mb::GameObject* widget = parentScaleWidget.get()) widget->transform().setLocalScale(glm::vec3(0.f));
  if (CurrentLevel() < levelStartProposal) {
    // Not in this attempt: the flags stay clear whatever the timers say, and nothing is offered.
    open_ = false;
    dicoBonusAvailable.clear();
    for (const auto& [id, bonus] : dicoBonus)
      if (BonusScript* s = bonus.script.get()) s->DisplayPreview(false);
    return;
  }
  open_ = true;
  // Running bonuses are activated before the available set is built, because that set is filtered
  // on bonus_Activate.
  for (const auto& [id, bonus] : dicoBonus) {
    BonusScript* s = bonus.script.get();
    if (!s) continue;
    if (s->timerBonus && s->timerBonus->running()) {
      s->DisplayPreview(true);
      s->ActivateBonus();
    }
  }
  dicoBonusAvailable.clear();
  for (const auto& [id, bonus] : dicoBonus)
    if (const BonusScript* s = bonus.script.get(); s && !s->bonus_Activate) dicoBonusAvailable.emplace(id, bonus);
  StartDisplayWidget();
}

bool BonusManager::isBonusActivate(ID_Bonus id) const {
  const BonusScript* s = script(id);
  return s && s->bonus_Activate;
}

void BonusManager::ActivateEffectBonus(ID_Bonus id) {
  BonusScript* s = script(id);
  if (!s) {
    mb::log::error("ActivateEffectBonus : no bonus " + std::string(bonusName(id)) + " in the list");
    return;
  }
  // Leaves the set at once, so the widget cannot draw a bonus that is already active.
  dicoBonusAvailable.erase(id);
  if (TimerBonus* timer = s->timerBonus.get()) timer->StartChrono();
  s->ActivateBonus();
  s->DisplayPreview(true);
}

void BonusManager::StopBonus(ID_Bonus id) {
  BonusScript* s = script(id);
  if (!s) return;  // a timer of a bonus the list leaves out
  // Only bonuses of an attempt where they exist come back on offer.
  if (open_) dicoBonusAvailable[id] = dicoBonus[id];
  // Outside the menu the script's own StopBonus is not called; only its preview is turned off.
  if (InMenu()) s->StopBonus();
  s->DisplayPreview(false);
}

void BonusManager::StartDisplayWidget() {
  const float wait = random_.range(timer_Between_Proposal_Widget.x, timer_Between_Proposal_Widget.y);
  Invoke(kOfferCall, wait, [this] { DisplayWidget(); });
}

// Both steps are needed: the cancel drops a waiting offer, and HideWidget kills the slider tween
// or timed call that would otherwise start the next wait.
void BonusManager::StopDisplayWidget() {
  CancelInvoke(kOfferCall);
  HideWidget();
}

void BonusManager::DisplayWidget() {
  currentBonusDisplay.reset();
  if (!dicoBonusAvailable.empty()) {
    // The pick counts steps from the first entry: with three bonuses available, 0 to 2 are valid.
    const int pick = random_.range(0, static_cast<int>(dicoBonusAvailable.size()));
    currentBonusDisplay = std::next(dicoBonusAvailable.begin(), pick)->second;
  }
  // Nothing to offer, or no menu on screen: the cycle rests until it is started again.
  if (!currentBonusDisplay || GlobalDate::gameState != GlobalDate::GameState::HOME) return;

  const NativeAdManger* ads = NativeAdManger::Instance();
  const bool ready = ads && ads->IsAdReady(kOfferPlacement);
  const float roll = random_.range(0.f, 100.f);
  // A failed roll or an ad that is not ready starts another wait, so the cycle goes on. With
  // chanceToVisible at 30, a roll of 29 shows the offer and a roll of 30 does not.
  if (!ready || !(roll < chanceToVisible)) {
    StartDisplayWidget();
    return;
  }

  VibrationManager::VibrateLight();
  mb::TweenManager& tweens = engine().tweens();
  if (mb::Transform* pivot = pivotIcone.get()) {
    for (mb::Transform* child : pivot->children()) engine().scenes().destroy(&child->gameObject());
    if (const BonusScript* s = currentBonusDisplay->script.get(); s && s->icone.valid()) {
      // The ID is set on a local copy of the prefab, which is then instantiated under the pivot.
      mb::Prefab<BonusScript::IconRecord> icon = s->icone;
      icon.record.ID = s->ID;
      icon.instantiate(engine().scenes(), pivot);
    }
  }
  idYOYOTween.kill();
  shown_ = true;
  if (mb::GameObject* widget = parentScaleWidget.get()) {
    mb::Transform& t = widget->transform();
    // A hide may still be shrinking the widget; its tween is killed so the two do not drive the
    // same scale.
    tweens.kill(&t);
    // The pulse starts only once the widget has reached full size, then swings between 1 and 1.2
    // until it is killed.
    tweens.scale(t, 1.f, kWidgetScaleTime).setEase(mb::Ease::OutBack).onComplete([this, &t] {
      idYOYOTween = engine().tweens().scale(t, kPulseScale, kPulseTime).setLoops(-1, mb::LoopType::Yoyo);
    });
  }
  idSliderTween.kill();
  // The slider is both the visible countdown and the clock: it falls from 1 to 0 over
  // timeStayVisible, and its completion moves the cycle on. Without a slider, a named delayed call
  // does the same job.
  if (mb::Slider* bar = sliderTimer.get()) {
    bar->setValue(1.f);
    idSliderTween = tweens.slider(*bar, 0.f, timeStayVisible).onComplete([this] {
      HideWidget();
      StartDisplayWidget();
    });
  } else {
    Invoke("HideOffer", timeStayVisible, [this] {
      HideWidget();
      StartDisplayWidget();
    });
  }
}

void BonusManager::HideWidget() {
  idSliderTween.kill();
  idYOYOTween.kill();
  CancelInvoke("HideOffer");
  const bool wasShown = shown_;
  // Cleared before the widget is looked up, so offerShown reports nothing even when there is no
  // widget object.
  shown_ = false;
  mb::GameObject* widget = parentScaleWidget.get();
  if (!widget) return;
  mb::Transform& t = widget->transform();
  engine().tweens().kill(&t);
  // A widget already at scale 0 that was not on offer, as after Start, gets no closing tween.
  if (wasShown || t.localScale().x > 0.f)
    engine().tweens().scale(t, 0.f, kWidgetScaleTime).setEase(mb::Ease::InBack);
}

std::optional<ID_Bonus> BonusManager::offerShown() const {
  // HideWidget leaves currentBonusDisplay set, so shown_ has to be tested as well.
  if (!shown_ || !currentBonusDisplay) return std::nullopt;
  return currentBonusDisplay->ID;
}

void BonusManager::OpenCTA() {
  if (!currentBonusDisplay) {
    mb::log::warn("OpenCTA : no bonus on offer");
    return;
  }
  CTAManager* cta = CTAManager::Instance.get();
  if (!cta) {
    mb::log::error("OpenCTA : no call-to-action manager in the scene, " +
                   std::string(bonusName(currentBonusDisplay->ID)) + " cannot be offered");
    return;
  }
  cta->DisplayCTABonus(currentBonusDisplay->ID, true);
}
