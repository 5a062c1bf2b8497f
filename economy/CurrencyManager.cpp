/*
 * Keeps two amounts: the balance, stored in the preferences at each change, and a pending reward
 * held in memory until it is paid into the balance. The amounts themselves change at once, while
 * their texts may catch up through tweens, so code that reads totalCurrency need not wait for a
 * display. The balance counts on a hidden object and the pending reward on the manager's own,
 * which lets one be stopped without the other. Paying out leaves TMPCurrency as it was, so it has
 * to be set anew before the next payment.
 */
#include "economy/CurrencyManager.h"

#include <cmath>

#include "economy/Extender.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "settings/SoundManager.h"
#include "settings/StoredValue.h"
#include "settings/VibrationManager.h"

namespace {

// The collection's flying coins only show for rewards above this many coins.
constexpr float kCoinsShownAbove = 20.f;

// The centre of `target`'s rect as a local position under `parent` (canvas units, y up),
// from the last layout of the canvas.
glm::vec3 localPointOf(const mb::RectTransform& parent, const mb::RectTransform& target) {
  const mb::UiRect& p = parent.screenRect();
  const glm::vec2 size = parent.rectSize();
  // Screen pixels per canvas unit. A parent 200 units wide laid out over 400 pixels gives 2, so a
  // target 300 pixels to the right and 100 lower lands at (150, -50). A parent without a size
  // falls back on the canvas scale, which avoids a division by zero.
  const float sx = size.x > 0.f && p.width() > 0.f ? p.width() / size.x : parent.canvasScale();
  const float sy = size.y > 0.f && p.height() > 0.f ? p.height() / size.y : parent.canvasScale();
  const glm::vec2 d = target.screenRect().center() - p.center();
  return {d.x / sx, -d.y / sy, 0.f};
}

}  // namespace

mb::Prefab<CurrencyManager::CoinVisual> CurrencyManager::DefaultCoinVisual() {
  return {CoinVisual{}, [](mb::SceneManager& scenes, const CoinVisual& coin) {
            mb::GameObject* go = scenes.create("CoinVisual");
            go->addComponent<mb::RectTransform>()->anchorAt({0.5f, 0.5f}).setSize(coin.size);
            mb::UiImage* image = go->addComponent<mb::UiImage>();
            image->setSprite(coin.sprite);
            image->preserveAspect = true;
            // Coins fly over the screen's buttons and must not catch their taps.
            image->setRaycastTarget(false);
            return go;
          }};
}

void CurrencyManager::Awake() {
  Instance = this;
  balanceCounter_ = gameObject().scenes().createHidden("BalanceCountUp");
  totalCurrency = ReadStoredFloat(Key_TotalCurrency, currencyStart, 0.f, kMaxCurrency);
  ShowTotal();
  TMPCurrency = 0.f;
  ShowTMP(0.f);
}

void CurrencyManager::OnDestroy() {
  if (mb::GameObject* counter = balanceCounter_.get()) gameObject().scenes().destroy(counter);
  // Cleared only while it still points here, so a manager that woke later stays registered.
  if (Instance.get() == this) Instance = nullptr;
}

void CurrencyManager::SaveTotal() { engine().prefs().setFloat(Key_TotalCurrency, totalCurrency); }

void CurrencyManager::ShowTotal() {
  if (mb::Text* t = currencyText.get()) t->text = Extender::ConvertFloat(totalCurrency, false);
}

void CurrencyManager::ShowTMP(float value) {
  // Remembers the number on screen, from which the next timed count starts.
  valueTmpTmpCurrency = value;
  const std::string shown = Extender::ConvertFloat(value, true);
  for (auto& t : TMPCurrencyText)
    if (t) t->text = shown;
}

void CurrencyManager::CountUpDone() {
  if (GameManager_Game* game = GameManager_Game::Get()) game->CheckCanBuy(false);
}

// ---------------------------------------------------------------- balance

void CurrencyManager::UpdateCurrency(float shown) {
  // Comparing whole parts keeps the sound from playing on every step: after 50, the steps 50.2 and
  // 50.9 are silent and 51.1 ticks. A step that jumps several coins still ticks once.
  const float whole = std::trunc(shown);
  if (whole != previousValueCurrency) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCoinSound();
    VibrationManager::VibrateLight();
    previousValueCurrency = whole;
  }
  if (mb::Text* t = currencyText.get()) t->text = Extender::ConvertFloat(shown, false);
}

void CurrencyManager::AddCurrency(float currencyToAdd, float timeAdd) {
  previousValueCurrency = totalCurrency;
  // The count starts from the real balance, not from the number on screen. With 30 added to 50 and
  // then 20 more during the count, the second count runs from 80 to 100.
  const float from = totalCurrency;
  const float to = totalCurrency + currencyToAdd;
  // The memory and the store are right at once; only the display catches up.
  totalCurrency = to;
  SaveTotal();
  // A newer count-up replaces an older one, so the text always ends on the balance.
  balanceTween_.kill();
  // Without a duration or a counter object the end state is applied directly, including the call
  // that follows a finished count.
  if (timeAdd <= 0.f || !balanceCounter_) {
    UpdateCurrency(to);
    CountUpDone();
    return;
  }
  // The tween belongs to the counter object, so its callbacks check that the manager still exists.
  mb::Ref<CurrencyManager> self(this);
  balanceTween_ = engine()
                      .tweens()
                      .value(balanceCounter_.get(), from, to, timeAdd,
                             [self](float v) {
                               if (self) self->UpdateCurrency(v);
                             })
                      .setEase(mb::Ease::Linear)
                      .onComplete([self] {
                        if (self) CountUpDone();
                      });
}

bool CurrencyManager::RemoveCurrency(float currencyAmountToRemove) {
  // An amount equal to the balance is accepted and leaves 0; a larger one changes nothing, neither
  // the store nor the text.
  if (currencyAmountToRemove > totalCurrency) return false;
  // A count-up still running would write its old target over the reduced balance.
  balanceTween_.kill();
  totalCurrency -= currencyAmountToRemove;
  ShowTotal();
  SaveTotal();
  return true;
}

void CurrencyManager::EmptyCurrency() {
  balanceTween_.kill();
  totalCurrency = 0.f;
  SaveTotal();
  ShowTotal();
}

void CurrencyManager::HideCurrencyDisplayer() {
  if (currencyDisplayerPannel) currencyDisplayerPannel->setActive(false);
}

void CurrencyManager::ShowCurrencyDisplayer() {
  if (currencyDisplayerPannel) currencyDisplayerPannel->setActive(true);
}

// ---------------------------------------------------------------- pending reward

void CurrencyManager::CountTMP(float to, float time) {
  if (time <= 0.f) {
    ShowTMP(to);
    return;
  }
  // Counts from the number on screen, so an addition made during a count does not make the text
  // jump back or ahead.
  mb::Ref<CurrencyManager> self(this);
  engine()
      .tweens()
      .value(&gameObject(), valueTmpTmpCurrency, to, time,
             [self](float v) {
               if (self) self->ShowTMP(v);
             })
      .setEase(mb::Ease::Linear);
}

void CurrencyManager::AddTMPCurrency(float toAdd) {
  TMPCurrency += toAdd;
  ShowTMP(TMPCurrency);
}

void CurrencyManager::AddTMPCurrency(float toAdd, float time) {
  TMPCurrency += toAdd;
  CountTMP(TMPCurrency, time);
}

void CurrencyManager::SetTMPCurrency(float newTMP) {
  TMPCurrency = newTMP;
  ShowTMP(TMPCurrency);
}

void CurrencyManager::MultiplicateTMPCurrency(float multi) {
  // An unfinished count would write to the same texts as the new one. With 20 pending and 12 on
  // screen, a factor of 3 sets 60 at once and counts from 12 to 60.
  engine().tweens().kill(&gameObject());
  TMPCurrency *= multi;
  CountTMP(TMPCurrency, 0.5f);
}

void CurrencyManager::SwitchTMPtoTotalCurrency(float time, mb::Transform*) {
  AddCurrency(TMPCurrency, time);
  // Stops the pending count only, since the balance count just started lives on the counter
  // object. The pending texts then jump to the full amount.
  engine().tweens().kill(&gameObject());
  ShowTMP(TMPCurrency);
}

// ---------------------------------------------------------------- collection

void CurrencyManager::CollectFromSpecialText(mb::Text* collectText, float time) {
  SoundManager::Play("LaunchCollectCoin", audioS.get());
  textChoosen = collectText;
  // Paid before the text is checked, so a missing text costs the player the animation and not the
  // coins.
  AddCurrency(TMPCurrency, time);
  engine().tweens().kill(&gameObject());
  if (!collectText) return;
  // The cast drops the decimals: 37.5 reads 37, although 37.5 was paid.
  collectText->text = std::to_string(static_cast<long long>(TMPCurrency));

  // The rects of the last layout place the coins' flight.
  mb::CanvasSystem::of(engine()).layout();
  mb::Ref<CurrencyManager> self(this);
  mb::Ref<mb::Text> text(collectText);
  engine()
      .tweens()
      .value(&gameObject(), TMPCurrency, 0.f, time,
             [self, text](float v) {
               CurrencyManager* m = self.get();
               mb::Text* t = text.get();
               if (!m || !t) return;
               t->text = std::to_string(static_cast<long long>(v));
               // TMPCurrency does not fall during the countdown, so the test is on the whole
               // reward: with 21 each step launches a coin down to the end, with 20 none does.
               if (m->TMPCurrency > kCoinsShownAbove) m->LaunchCoin(*t);
             })
      .setEase(mb::Ease::Linear);
}

void CurrencyManager::LaunchCoin(mb::Text& from) {
  mb::SceneManager& scenes = gameObject().scenes();
  mb::Transform& origin = from.transform();
  // The coin becomes a child of the text, which is why the positions below are local to the text.
  mb::GameObject* coin = dollarsVisuel.instantiate(scenes, origin.position(), origin.rotation(), &origin);
  if (!coin) return;
  mb::Transform& t = coin->transform();
  t.setLocalScale(glm::vec3(0.f));

  mb::Random& random = engine().random();
  const glm::vec3 scatter =
      transform().localPosition() + glm::vec3(static_cast<float>(random.range(-200, 200)),
                                              static_cast<float>(random.range(-200, 200)), 0.f);
  // If either rect is missing, the coin shrinks where it scattered instead of flying to the
  // balance.
  glm::vec3 balance = scatter;
  const mb::RectTransform* parentRect = from.gameObject().getComponent<mb::RectTransform>();
  const mb::RectTransform* balanceRect =
      currencyText ? currencyText->gameObject().getComponent<mb::RectTransform>() : nullptr;
  if (parentRect && balanceRect) balance = localPointOf(*parentRect, *balanceRect);

  mb::TweenManager& tweens = engine().tweens();
  // The coin can disappear together with its parent text, so each stage of the flight looks it up
  // again.
  mb::Ref<mb::GameObject> coinRef(coin);
  tweens.scale(t, 1.f, 0.2f);
  // Two legs, 0.2 seconds outwards and 0.5 to the balance, after which the coin ticks and destroys
  // itself. The callbacks hold no reference to the manager and fetch the engine themselves, so the
  // flight does not depend on it.
  tweens.localMove(t, scatter, 0.2f).onComplete([coinRef, balance] {
    mb::GameObject* c = coinRef.get();
    if (!c) return;
    mb::TweenManager& tw = mb::Engine::get().tweens();
    tw.scale(c->transform(), 0.2f, 0.5f);
    tw.localMove(c->transform(), balance, 0.5f).setEase(mb::Ease::InQuad).onComplete([coinRef] {
      mb::GameObject* done = coinRef.get();
      if (!done) return;
      if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCoinSound();
      done->scenes().destroy(done);
    });
  });
}
