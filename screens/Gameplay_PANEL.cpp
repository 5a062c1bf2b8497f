/*
 * Drives the widgets of the fight display from calls made by the rest of the game. The nuke takes
 * the longest path: InitNukeButton loads the saved kill count, EditNukeButton adds kills until the
 * target arms the button through SetNuke, DisplayNukeInfo empties the charge and plays the banner,
 * and StartBackNukeCount lets counting resume. The wave gauge and the boss bar need their Init
 * call before their Edit calls. Methods that animate a widget mostly stop its running tween first,
 * since two tweens on one value would overwrite each other.
 */
#include "screens/Gameplay_PANEL.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "flow/GlobalDate.h"
#include "monetization/NativeAdManger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screens/FightBonusIcons.h"

namespace {

constexpr float kBorderOut = 2000.f;  // canvas units: far outside the 1080-wide canvas
constexpr const char* kRewardedNukePlacement = "dj_mfzs";
// Kills counted toward the charge, kept from one fight to the next.
constexpr const char* kNukeProgressKey = "AvancementNuke";

}  // namespace

void Gameplay_PANEL::SetActive(const mb::Ref<mb::GameObject>& go, bool active) {
  if (go) go->setActive(active);
}

void Gameplay_PANEL::Awake() {
  UIPanel::Awake();
  // Keeps the authored colour before SetNuke first turns the label white, so the uncharged look
  // can be restored.
  if (nukeTextButton) colorNukeTextButton = nukeTextButton->color;
  InitInfoNuke();
}

void Gameplay_PANEL::Update() {
  // The tap page stays until the player taps, the automatic-fire page until a tap or a few
  // seconds; the nuke tutorial stays until the nuke is pressed.
  if (tutoStepShown_ != 1 && tutoStepShown_ != 2) return;
  // The panel may have been hidden from elsewhere; forgetting the step keeps a later tap from
  // closing it again.
  if (!tutoPanel || !tutoPanel->activeSelf()) {
    tutoStepShown_ = 0;
    return;
  }
  // Just page 2 times out: shown at 10 s with the default duration of 5, it closes at 15 s or at
  // an earlier tap.
  const bool timedOut =
      tutoStepShown_ == 2 && engine().time().unscaledTime() - tutoShownAt_ >= tutoPageDuration;
  if (engine().input().getMouseButtonDown(0) || timedOut) DisplayTuto(tutoStepShown_, false);
}

void Gameplay_PANEL::Show(float animDuration) {
  UIPanel::Show(animDuration);
  GlobalDate::gameState = GlobalDate::GameState::FIGHT;
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->ClosePushView();
}

// ---------------------------------------------------------------- tutorials

void Gameplay_PANEL::TutoInit() {
  for (auto& go : hideForTutoList) SetActive(go, false);
  DisplayTuto(1, true);
}

// Step 3 puts both text pages away and shows the nuke pointers instead. Update ignores that step,
// so it needs a DisplayTuto(3, false) call to close.
void Gameplay_PANEL::DisplayTuto(int step, bool display) {
  if (display) {
    if (step == 3) {
      DisplayTutoNuke();
      SetActive(tutoPanelTap, false);
      SetActive(tutoPanelShootAuto, false);
    } else if (step == 2) {
      SetActive(tutoPanelShootAuto, true);
      SetActive(tutoPanelTap, false);
    } else if (step == 1) {
      SetActive(tutoPanelTap, true);
      SetActive(tutoPanelShootAuto, false);
    }
    SetActive(tutoPanel, true);
    tutoStepShown_ = step;
    tutoShownAt_ = engine().time().unscaledTime();
    return;
  }
  SetActive(tutoPanel, false);
  if (step == 3)
    for (auto& go : tutoNuke) SetActive(go, false);
  tutoStepShown_ = 0;
}

void Gameplay_PANEL::DisplayTutoNuke() {
  for (auto& go : tutoNuke) SetActive(go, true);
  SetNuke(true, false);
  DisplayNukeButton(true);
}

// ---------------------------------------------------------------- nuke button

float Gameplay_PANEL::NukeFill() const {
  // A target of zero or less counts as charged. Otherwise the fill is the missing share: 10 kills
  // of 25 give 1 - 0.4 = 0.6, and 30 of 25 clamp to 0.
  if (maxNeeded <= 0) return 0.f;
  return std::clamp(1.f - static_cast<float>(currentKillUnit) / static_cast<float>(maxNeeded), 0.f, 1.f);
}

void Gameplay_PANEL::InitNukeButton(int killNeeded) {
  DisplayNukeButton(true);
  maxNeeded = killNeeded;
  // Progress is carried over from earlier fights, so 25 saved kills against a target of 25 arm the
  // button at once and stop the counting.
  currentKillUnit = mb::PlayerPrefs::GetInt(kNukeProgressKey, 0);
  if (fillNuke) fillNuke->fillAmount = NukeFill();
  if (currentKillUnit >= maxNeeded) {
    SetNuke(true, false);
    canEditNukeButton = false;
  } else {
    SetNuke(false, false);
    canEditNukeButton = true;
  }
}

void Gameplay_PANEL::InitNukeButtonEndLess(int max) {
  DisplayNukeButton(true);
  if (mb::PlayerPrefs::GetInt(kNukeProgressKey, 0) < max) {
    // Kills are not counted in an endless run: the button waits empty.
    if (fillNuke) fillNuke->fillAmount = 1.f;
    if (nukeButton) nukeButton->setInteractable(false);
    return;
  }
  SetNuke(true, false);
  canEditNukeButton = false;
}

void Gameplay_PANEL::EditNukeButton() {
  if (!canEditNukeButton) return;
  currentKillUnit += 1;
  mb::PlayerPrefs::SetInt(kNukeProgressKey, currentKillUnit);
  if (mb::UiImage* fill = fillNuke.get()) {
    engine().tweens().kill(fill);
    engine().tweens().fill(*fill, NukeFill(), 0.2f);
  }
  // Reaching the target replaces the tween just started: SetNuke kills it and sets the fill to 0.
  // Further kills are ignored until canEditNukeButton is set again.
  if (currentKillUnit >= maxNeeded) {
    SetNuke(true, false);
    canEditNukeButton = false;
  }
}

void Gameplay_PANEL::StartBackNukeCount() {
  canEditNukeButton = true;
  DisplayNukeButton(true);
}

// Changes the saved value alone, so the button on screen stays as it is until an Init call reads
// that value.
void Gameplay_PANEL::SetNukeAvailable() { mb::PlayerPrefs::SetInt(kNukeProgressKey, maxNeeded); }

void Gameplay_PANEL::ResetNuke() {
  currentKillUnit = 0;
  mb::PlayerPrefs::SetInt(kNukeProgressKey, 0);
  if (mb::UiImage* fill = fillNuke.get()) {
    engine().tweens().kill(fill);
    fill->fillAmount = 1.f;
  }
  // The ready pulse loops without end, so it has to be killed here and the scale put back to 1.
  if (mb::Button* button = nukeButton.get()) {
    engine().tweens().kill(&button->transform());
    button->transform().setLocalScale(glm::vec3(1.f));
  }
}

// clickNuke matters just when available is false: (false, true) spends the charge through
// ResetNuke, while (false, false) shows a partly charged button and keeps its count.
void Gameplay_PANEL::SetNuke(bool available, bool clickNuke) {
  if (mb::Text* label = nukeTextButton.get()) label->color = available ? glm::vec4(1.f) : colorNukeTextButton;
  if (available) {
    if (mb::UiImage* fill = fillNuke.get()) {
      engine().tweens().kill(fill);
      fill->fillAmount = 0.f;
    }
    if (mb::Button* button = nukeButton.get()) {
      mb::Transform& t = button->transform();
      mb::TweenManager& tweens = engine().tweens();
      tweens.kill(&t);
      t.setLocalScale(glm::vec3(1.f));
      mb::Ref<mb::Transform> target(&t);
      // One swell to 1.2 and back takes 0.4 s, then the endless pulse between 1 and 1.05 begins.
      // The Ref is tested because the button may be gone by then.
      tweens.scale(t, 1.2f, 0.2f).setLoops(2, mb::LoopType::Yoyo).onComplete([target] {
        if (mb::Transform* tt = target.get())
          mb::Engine::get().tweens().scale(*tt, 1.05f, 0.5f).setLoops(-1, mb::LoopType::Yoyo);
      });
    }
  } else if (clickNuke) {
    ResetNuke();
  }
  if (nukeRewarded) {
    NativeAdManger* ads = NativeAdManger::Instance();
    nukeRewarded->setActive(!available && ads && ads->IsAdReady(kRewardedNukePlacement));
  }
  // An uncharged button never launches the bomb.
  if (nukeButton) nukeButton->setInteractable(available);
}

void Gameplay_PANEL::DisplayNukeButton(bool display) {
  if (nukeButton) nukeButton->gameObject().setActive(display);
}

// ---------------------------------------------------------------- nuke banner

void Gameplay_PANEL::DisplayNukeInfo() {
  // Banner timeline: the background flashes from 0 s, the borders slide in by 0.2 s, then the
  // inner flash and the title start, and the reset comes at 1 s.
  DisplayNukeButton(false);
  SetNuke(false, true);
  currentKillUnit = 0;
  mb::TweenManager& tweens = engine().tweens();

  auto flash = [&tweens](mb::UiImage* image, mb::TweenHandle& kept) {
    if (!image) return;
    kept.kill();
    glm::vec4 c = image->color;
    c.a = 0.3f;
    // Four legs of 0.25 s last 1 s, which matches the delay before the banner is reset. From the
    // hidden state alpha runs 0, 0.3, 0, 0.3, 0.
    kept = tweens.color(*image, c, 0.25f).setLoops(4, mb::LoopType::Yoyo);  // two flashes
  };
  flash(backGround.get(), tweenColorBackGround);

  if (mb::Transform* top = borderTop.get()) tweens.localMoveX(*top, 0.f, 0.2f).setEase(mb::Ease::OutBack);
  // May run after this method has returned, so it asks the engine for the tween manager again
  // instead of capturing the local reference.
  auto arrived = [this] {
    mb::TweenManager& tw = engine().tweens();
    if (mb::UiImage* inside = backgroundInside.get()) {
      tweenColorBackGroundInside.kill();
      glm::vec4 c = inside->color;
      c.a = 0.3f;
      tweenColorBackGroundInside = tw.color(*inside, c, 0.25f).setLoops(4, mb::LoopType::Yoyo);
    }
    if (mb::Text* title = nukeText.get()) tw.scale(title->transform(), 1.f, 0.2f).setEase(mb::Ease::OutBack);
  };
  if (mb::Transform* bottom = borderBottom.get()) {
    mb::Ref<Gameplay_PANEL> self(this);
    tweens.localMoveX(*bottom, 0.f, 0.2f).setEase(mb::Ease::OutBack).onComplete([self, arrived] {
      if (self) arrived();
    });
  } else {
    arrived();
  }
  Invoke("UnDisplayNukeInfo", 1.f, [this] { UnDisplayNukeInfo(); });
}

// Puts the banner in its hidden starting pose, at Awake and after a showing. Tweens are stopped
// before the values are written; one still running would move the parts back.
void Gameplay_PANEL::InitInfoNuke() {
  tweenColorBackGround.kill();
  tweenColorBackGroundInside.kill();
  mb::TweenManager& tweens = engine().tweens();
  for (mb::UiImage* image : {backGround.get(), backgroundInside.get()}) {
    if (!image) continue;
    tweens.kill(image);
    image->color.a = 0.f;
  }
  if (mb::Transform* top = borderTop.get()) {
    tweens.kill(top);
    top->setLocalPosition({kBorderOut, top->localPosition().y, 0.f});
  }
  if (mb::Transform* bottom = borderBottom.get()) {
    tweens.kill(bottom);
    bottom->setLocalPosition({-kBorderOut, bottom->localPosition().y, 0.f});
  }
  if (mb::Text* title = nukeText.get()) {
    tweens.kill(&title->transform());
    title->transform().setLocalScale(glm::vec3(0.f));
  }
}

// ---------------------------------------------------------------- bonuses

void Gameplay_PANEL::InitBonusInGame() { ShowActiveBonusIcons(*this); }

// ---------------------------------------------------------------- wave progress

void Gameplay_PANEL::InitEndless() {
  SetActive(jaugeOBJ, false);
  DisplayNukeButton(false);
  SetActive(countKillsObj, true);
  SetActive(bestTextObj, false);
}

void Gameplay_PANEL::InitJauge(int maxUnit) {
  SetActive(countKillsObj, false);
  maxUnits = maxUnit;
  currentUnits = 0;
  if (mb::UiImage* fill = fillJauge.get()) {
    engine().tweens().kill(fill);
    fill->fillAmount = 1.f;
  }
}

void Gameplay_PANEL::EditJauge(int currentAmount) {
  currentUnits = currentAmount;
  mb::UiImage* fill = fillJauge.get();
  if (!fill) return;
  // With 20 units, 5 gone give 1 - 0.25 = 0.75; a wave of no units shows an empty gauge.
  const float target =
      maxUnits > 0 ? 1.f - static_cast<float>(currentUnits) / static_cast<float>(maxUnits) : 0.f;
  engine().tweens().kill(fill);
  engine().tweens().fill(*fill, std::clamp(target, 0.f, 1.f), 0.2f);
}

void Gameplay_PANEL::DisplayBestEndless() {
  mb::GameObject* best = bestTextObj.get();
  if (!best) return;
  best->setActive(true);
  best->transform().setLocalScale(glm::vec3(0.f));
  engine().tweens().scale(best->transform(), 1.f, 0.3f).setEase(mb::Ease::OutBack);
}

// ---------------------------------------------------------------- boss

void Gameplay_PANEL::InitBossLife(float amount) {
  if (mb::UiImage* fill = fillAmountBoss.get()) {
    engine().tweens().kill(fill);
    fill->fillAmount = amount;
  }
  SetActive(lifeBoss, true);
  SetActive(parentChrono, false);
}

void Gameplay_PANEL::EditBossLife(float amount) {
  if (mb::UiImage* fill = fillAmountBoss.get()) {
    engine().tweens().kill(fill);
    engine().tweens().fill(*fill, amount, 0.1f);
  }
  if (amount <= 0.f) SetActive(parentChrono, false);
}

std::string Gameplay_PANEL::ChronoText(float seconds) {
  // Minutes are floored before rounding: 90 s is 1.5 minutes, which lround alone would turn into 2
  // and give 02:30.
  const float minutes = std::floor(seconds / 60.f);
  const float rest = std::fmod(seconds, 60.f);
  return fmt::format("{:02d}:{:02d}", std::lround(minutes), std::lround(rest));
}

void Gameplay_PANEL::StartChronoBoss(float chronoTime) {
  mb::log::error("开始倒计时");
  SetActive(parentChrono, true);
  chronoTween_.kill();
  auto write = [this](float v) {
    const std::string text = ChronoText(v);
    stringMinutes = text.substr(0, text.find(':'));
    stringSecondes = text.substr(text.find(':') + 1);
    if (textChrono) textChrono->text = stringMinutes + ":" + stringSecondes;
  };
  write(chronoTime);
  mb::Ref<Gameplay_PANEL> self(this);
  // The duration equals the start value and the ease is linear, so the number falls by one per
  // second: 30 takes 30 s.
  chronoTween_ = engine()
                     .tweens()
                     .value(this, chronoTime, 0.f, chronoTime, write)
                     .setEase(mb::Ease::Linear)
                     .onComplete([self] {
                       if (self) SetActive(self->parentChrono, false);
                     });
}

void Gameplay_PANEL::SetSpeedButton(const std::string& nameSpeed) {
  if (speedText) speedText->text = nameSpeed;
}
