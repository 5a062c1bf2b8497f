// The local ad layer: full-screen ad overlays with a countdown, placeholder panels for
// native and banner slots. One AdSystem per engine, kept across scene loads.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"

namespace mb {

namespace {

constexpr int kOverlayOrder = 10000;  // above every game canvas
constexpr std::string_view kDefaultNative = "native";
const glm::vec4 kBackdrop{0.05f, 0.05f, 0.08f, 0.96f};
const glm::vec4 kPanel{0.85f, 0.85f, 0.82f, 1.f};

// The match is exact, case included: other text, a misspelling or an empty string alike, counts as
// Ready.
AdAvailability parseAvailability(const std::string& s) {
  if (s == "unavailable") return AdAvailability::Unavailable;
  if (s == "fail") return AdAvailability::Fail;
  return AdAvailability::Ready;
}

// The label stretches over its parent, so the text stays centred in whatever rectangle the parent
// has. The Text is returned for callers to colour or to keep for later updates.
Text* addLabel(SceneManager& scenes, GameObject* parent, std::string name, std::string text, float size) {
  GameObject* go = ui::create(scenes, std::move(name), parent);
  go->getComponent<RectTransform>()->stretch();
  Text* t = go->addComponent<Text>();
  t->setText(std::move(text));
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

// The canvas is kept across scene loads, so whoever makes one has to hold on to it and destroy it.
GameObject* makeCanvas(SceneManager& scenes, std::string name, int order) {
  GameObject* canvas = ui::createCanvas(scenes, std::move(name));
  canvas->getComponent<Canvas>()->sortingOrder = order;
  scenes.dontDestroyOnLoad(*canvas);
  return canvas;
}

// A window-pixel rectangle as a top-left anchored rect on a canvas spanning the width.
void placeAt(RectTransform& rt, const UiRect& rect, const Screen& screen) {
  // Window pixels are divided by the canvas scale: at a scale of 0.5 a slot 100 pixels wide at x =
  // 30 becomes 200 units wide at x = 60. The y is negated because anchored positions go up from
  // the top edge while window rows count down from it.
  const float scale = canvasScaleFactor(glm::vec2(screen.size()), {1080.f, 1920.f}, 0.f);
  rt.anchorAt({0.f, 1.f});
  rt.setPivot({0.f, 1.f});
  rt.setSize(rect.size() / scale);
  rt.setPosition({rect.min.x / scale, -rect.min.y / scale});
}

// The state behind AdService: at most one full-screen ad, the banner, the native panels by
// placement, and the completions that wait for the next Update.
class AdSystem : public Component {
 public:
  // The engine's ad layer, or null when nothing has used it yet.
  // The bot asks every frame whether an ad is up: the layer is remembered rather than
  // searched for among every component of the scene.
  static AdSystem* find(Engine& engine) {
    // The remembered layer counts only while it is not being destroyed and belongs to this engine.
    // Otherwise the scenes are searched and the result is remembered; a null result does not spare
    // the next call its search.
    if (AdSystem* s = known().get(); s && !s->destroyPending() && &s->engine() == &engine) return s;
    known() = engine.scenes().findObjectOfType<AdSystem>(true);
    return known().get();
  }
  // Unlike find(), makes the layer when there is none, on a hidden object that survives scene
  // loads.
  static AdSystem& of(Engine& engine) {
    if (AdSystem* s = find(engine)) return *s;
    GameObject* go = engine.scenes().createHidden("AdService");
    engine.scenes().dontDestroyOnLoad(*go);
    AdSystem* made = go->addComponent<AdSystem>();
    known() = made;
    return *made;
  }

  // One ad at a time: a second request leaves the first on screen. Each refusal goes through
  // finishLater, so the caller's completion is not run from inside this call.
  void show(std::string_view placement, std::function<void(bool)> completion) {
    if (overlay_.get()) {
      log::warnf("Ad '{}' not shown: another ad is on screen", placement);
      finishLater(std::move(completion), false);
      return;
    }
    switch (AdService::availability()) {
      case AdAvailability::Unavailable:
        log::warnf("Ad '{}' is not ready", placement);
        finishLater(std::move(completion), false);
        return;
      case AdAvailability::Fail:
        log::warnf("Ad '{}' failed to play", placement);
        finishLater(std::move(completion), false);
        return;
      case AdAvailability::Ready:
        break;
    }
    // These are set before buildOverlay, which writes the placement into the title and reads the
    // duration to decide whether the close button is visible from the start.
    placement_ = placement;
    completion_ = std::move(completion);
    duration_ = static_cast<float>(CoreService::settings().adCountdownSeconds);
    startedAt_ = engine().time().unscaledTime();
    buildOverlay();
    log::infof("Ad '{}' showing ({} s countdown)", placement, duration_);
  }

  void close() {
    if (!overlay_.get()) return;
    // Measured before overlay_ is cleared: without an overlay countdownLeft() is 0, and an early
    // close would then count as watched.
    const bool watched = countdownLeft() <= 0.f;
    log::infof("Ad '{}' closed {}", placement_,
               watched ? "after the countdown: rewarded" : "early: no reward");
    engine().scenes().destroy(overlay_.get());
    // Clearing the references makes showing() false at once, so a second close() in the same frame
    // does nothing and a new ad can be shown.
    overlay_ = {};
    closeButton_ = {};
    countdown_ = {};
    finishLater(std::move(completion_), watched);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    completion_ = nullptr;
  }

  bool showing() const { return overlay_.get() != nullptr; }
  std::optional<std::string> placement() const {
    if (!showing()) return std::nullopt;
    return placement_;
  }

  // The elapsed time is taken in double and only then narrowed, which keeps fractions exact enough
  // late in a long run. A 5 s ad started at 100.0 has 1.8 s left at 103.2.
  float countdownLeft() const {
    if (!overlay_.get()) return 0.f;
    const double elapsed = engine().time().unscaledTime() - startedAt_;
    return std::max(0.f, duration_ - static_cast<float>(elapsed));
  }

  // Replaces whatever panel the slot holds. An empty rectangle returns before that, so the slot
  // keeps what it had.
  void showPanel(Ref<GameObject>& slot, const std::string& name, const char* label, const UiRect& rect) {
    if (rect.empty()) {
      log::errorf("{} ad not shown: its rectangle is empty", label);
      return;
    }
    if (GameObject* old = slot.get()) engine().scenes().destroy(old);
    // One below the full-screen ad, which therefore covers the panels.
    GameObject* canvas = makeCanvas(engine().scenes(), name, kOverlayOrder - 1);
    GameObject* panel = ui::create(engine().scenes(), name + "Panel", canvas);
    RectTransform& rt = *panel->getComponent<RectTransform>();
    placeAt(rt, rect, engine().screen());
    panel->addComponent<UiImage>()->color = kPanel;
    // The label fits a short strip as well as a large slot.
    const float size = std::min(40.f, rt.sizeDelta().y * 0.7f);
    // The text takes 70% of the panel height up to 40: a strip 50 units high gets 35, a slot 200
    // high gets 40.
    addLabel(engine().scenes(), panel, "Label", label, size)->color = {0.3f, 0.3f, 0.3f, 1.f};
    slot = canvas;
  }
  // An empty slot, or one whose object is already gone, is fine.
  void hidePanel(Ref<GameObject>& slot) {
    if (GameObject* go = slot.get()) engine().scenes().destroy(go);
    slot = {};
  }

  // A native placement: its panel on screen, or a request waiting for ads to be ready.
  struct NativeSlot {
    Ref<GameObject> panel;
    // The rectangle last asked for, in window pixels: nativeRect() reports it, and a waiting
    // request is shown with it.
    UiRect rect;
    // Set by showNativeWhenReady and cleared by showNative, whichever way the panel comes up.
    bool waiting = false;
  };
  // The default placement gives "AdNative"; "mini_video" gives "AdNative_mini_video".
  static std::string nativeObjectName(std::string_view placement) {
    return placement == kDefaultNative ? std::string("AdNative") : "AdNative_" + std::string(placement);
  }
  void showNative(const UiRect& rect, std::string_view placement) {
    // Makes the slot on first use. Showing directly also settles a request that was still waiting
    // for the same placement.
    NativeSlot& slot = natives_[std::string(placement)];
    slot.rect = rect;
    slot.waiting = false;
    showPanel(slot.panel, nativeObjectName(placement), "广告", rect);
    if (slot.panel.get()) log::infof("Native ad '{}' shown", placement);
  }
  void showNativeWhenReady(const UiRect& rect, std::string_view placement) {
    // Only Unavailable makes a request wait; under Fail the panel is shown at once.
    if (AdService::isReady(placement)) {
      showNative(rect, placement);
      return;
    }
    NativeSlot& slot = natives_[std::string(placement)];
    // A panel already up is taken down, so a waiting slot has none on screen.
    hidePanel(slot.panel);
    slot.rect = rect;
    slot.waiting = true;
    log::infof("Native ad '{}' waits until ads are ready", placement);
  }
  void hideNative(std::string_view placement) {
    log::infof("Native ad '{}' closed", placement);
    auto it = natives_.find(std::string(placement));
    if (it == natives_.end()) return;
    hidePanel(it->second.panel);
    // Dropping the entry is also what cancels a waiting request, since showWaitingNatives finds
    // its work in this map.
    natives_.erase(it);
  }
  // Null for a waiting slot too, because it has no panel yet. The pointer leads into natives_ and
  // holds only as long as the entry stays there.
  const NativeSlot* native(std::string_view placement) const {
    auto it = natives_.find(std::string(placement));
    return it == natives_.end() || !it->second.panel.get() ? nullptr : &it->second;
  }

  // Public because AdService hands this slot straight to showPanel and hidePanel.
  Ref<GameObject> banner_;

 protected:
  void Update() override {
    // Completions first, so one queued by an earlier call runs a frame after it.
    std::deque<std::pair<std::function<void(bool)>, bool>> ready;
    // The queue is swapped out before the calls: a completion that shows or closes an ad adds to
    // the fresh results_, for the next frame, and does not disturb the loop.
    ready.swap(results_);
    for (auto& [fn, ok] : ready)
      if (fn) fn(ok);
    // After the completions, so a native request or a change of availability made in one takes
    // effect this frame. The overlay is looked at later still, as a completion may have opened or
    // closed it.
    showWaitingNatives();
    if (!overlay_.get()) return;
    const float left = countdownLeft();
    // Rounded up, so 1.2 s left reads "2 秒" and the number never shows 0; at the end the text goes
    // blank.
    if (Text* t = countdown_.get())
      t->setText(left > 0.f ? std::to_string(static_cast<int>(std::ceil(left))) + " 秒" : "");
    if (GameObject* b = closeButton_.get(); b && left <= 0.f && !b->activeSelf()) b->setActive(true);
  }

 private:
  // Null once the layer is gone (its engine ended).
  static Ref<AdSystem>& known() {
    // One reference for all engines, which is why find() compares the engine before using it.
    static Ref<AdSystem> system;
    return system;
  }
  // An empty function may be queued; Update skips it.
  void finishLater(std::function<void(bool)> fn, bool ok) { results_.emplace_back(std::move(fn), ok); }

  void showWaitingNatives() {
    if (AdService::availability() == AdAvailability::Unavailable) return;
    // The names are gathered first, so the map is not being walked while showNative works on its
    // entries. showNative clears the waiting mark, so each request is tried once.
    std::vector<std::string> due;
    for (const auto& [placement, slot] : natives_)
      if (slot.waiting) due.push_back(placement);
    for (const std::string& placement : due) showNative(natives_[placement].rect, placement);
  }

  void buildOverlay() {
    SceneManager& scenes = engine().scenes();
    GameObject* canvas = makeCanvas(scenes, "AdOverlay", kOverlayOrder);
    GameObject* back = ui::create(scenes, "AdBackdrop", canvas);
    back->getComponent<RectTransform>()->stretch();
    back->addComponent<UiImage>()->color = kBackdrop;  // catches every tap meant for the game
    GameObject* tag = ui::create(scenes, "AdLabel", canvas);
    tag->getComponent<RectTransform>()->anchorAt({0.f, 1.f}).setSize({220, 90}).setPosition({130, -80});
    tag->addComponent<UiImage>()->color = {1.f, 0.8f, 0.2f, 1.f};
    addLabel(scenes, tag, "Text", "广告", 54.f)->color = {0.f, 0.f, 0.f, 1.f};
    addLabel(scenes, canvas, "AdTitle", "广告 · " + placement_, 64.f);
    GameObject* count = ui::create(scenes, "AdCountdown", canvas);
    count->getComponent<RectTransform>()->anchorAt({1.f, 1.f}).setSize({260, 90}).setPosition({-150, -80});
    // Starts blank; Update writes the seconds.
    Text* countText = addLabel(scenes, count, "Text", "", 54.f);
    GameObject* close = ui::create(scenes, "AdClose", canvas);
    close->getComponent<RectTransform>()->anchorAt({1.f, 1.f}).setSize({220, 110}).setPosition({-150, -200});
    close->addComponent<UiImage>()->color = {0.9f, 0.9f, 0.9f, 1.f};
    // The handler keeps a plain pointer to this layer, so the overlay relies on the layer
    // outliving it.
    close->addComponent<Button>()->onClick.add([this] { close_(); });
    addLabel(scenes, close, "Text", "关闭", 54.f)->color = {0.f, 0.f, 0.f, 1.f};
    // Hidden until Update sees the countdown run out, or visible at once with a countdown of zero.
    // An early close therefore comes through AdService::close(), not through this button.
    close->setActive(duration_ <= 0.f);
    overlay_ = canvas;
    closeButton_ = close;
    countdown_ = countText;
  }
  // In buildOverlay a local variable named close hides the method, so the button's handler goes
  // through this name.
  void close_() { close(); }

  std::string placement_;
  std::function<void(bool)> completion_;
  float duration_ = 0.f;
  // Unscaled engine time, in seconds, at which the ad came up.
  double startedAt_ = 0.0;
  Ref<GameObject> overlay_, closeButton_;
  Ref<Text> countdown_;
  // Completions with their outcome, in the order they were queued, until the next Update.
  std::deque<std::pair<std::function<void(bool)>, bool>> results_;
  std::map<std::string, NativeSlot, std::less<>> natives_;
};

// Brings the ad layer up if needed; null only when no engine is running.
AdSystem* running() { return Engine::exists() ? &AdSystem::of(Engine::get()) : nullptr; }

}  // namespace

// The placement makes no difference. Fail counts as ready: the failure comes out only when show()
// is called.
bool AdService::isReady(std::string_view) { return availability() != AdAvailability::Unavailable; }

void AdService::show(std::string_view placement, std::function<void(bool)> completion) {
  if (AdSystem* s = running()) {
    s->show(placement, std::move(completion));
    return;
  }
  log::errorf("Ad '{}' not shown: no engine is running", placement);
  // Without an engine there is no Update to drain a queue, so the completion hears false right
  // here.
  if (completion) completion(false);
}

void AdService::close() {
  if (AdSystem* s = running()) s->close();
}
// Unlike shownPlacement(), this makes the ad layer when there is none yet.
bool AdService::showing() { return Engine::exists() && AdSystem::of(Engine::get()).showing(); }
std::optional<std::string> AdService::shownPlacement() {
  // A report only: it does not bring the ad layer up.
  AdSystem* s = Engine::exists() ? AdSystem::find(Engine::get()) : nullptr;
  return s ? s->placement() : std::nullopt;
}
float AdService::countdownLeft() {
  return Engine::exists() ? AdSystem::of(Engine::get()).countdownLeft() : 0.f;
}

void AdService::showNative(const UiRect& rect) { showNative(rect, kDefaultNative); }
void AdService::hideNative() { hideNative(kDefaultNative); }
void AdService::showNative(const UiRect& rect, std::string_view placement) {
  if (AdSystem* s = running()) s->showNative(rect, placement);
}
void AdService::showNativeWhenReady(const UiRect& rect, std::string_view placement) {
  if (AdSystem* s = running()) s->showNativeWhenReady(rect, placement);
}
void AdService::hideNative(std::string_view placement) {
  if (AdSystem* s = running()) s->hideNative(placement);
}
// A request still waiting for readiness does not count as showing.
bool AdService::nativeShowing(std::string_view placement) { return nativeRect(placement).has_value(); }
std::optional<UiRect> AdService::nativeRect(std::string_view placement) {
  // A report only: it does not bring the ad layer up.
  AdSystem* s = Engine::exists() ? AdSystem::find(Engine::get()) : nullptr;
  const auto* slot = s ? s->native(placement) : nullptr;
  return slot ? std::optional<UiRect>(slot->rect) : std::nullopt;
}
void AdService::showBanner(const UiRect& rect) {
  if (AdSystem* s = running()) s->showPanel(s->banner_, "AdBanner", "横幅广告", rect);
}
void AdService::hideBanner() {
  if (AdSystem* s = running()) s->hidePanel(s->banner_);
}
bool AdService::nativeShowing() { return nativeShowing(kDefaultNative); }
bool AdService::bannerShowing() { return Engine::exists() && AdSystem::of(Engine::get()).banner_.get(); }

bool AdService::shouldShowInterstitial(int level) {
  const ServiceSettings& s = CoreService::settings();
  // Returning below the first level also keeps the difference in the next line from going
  // negative.
  if (level < s.interstitialFromLevel || availability() == AdAvailability::Unavailable) return false;
  // With a first level of 5 and a step of 3, levels 5, 8 and 11 qualify. A step of 0 or less is
  // taken as 1, which avoids a division by zero and makes every level from the first one qualify.
  return (level - s.interstitialFromLevel) % std::max(1, s.interstitialEveryLevels) == 0;
}

// The state lives only in the settings' text: a copy is changed and configured back whole, so the
// other settings keep their values.
void AdService::setAvailability(AdAvailability a) {
  PublisherSettings s = CoreService::settings();
  s.ads = availabilityName(a);
  CoreService::configure(std::move(s));
  log::infof("Ads now {}", availabilityName(a));
}

// Parsed anew on each call, so a configure() takes effect with the next question asked.
AdAvailability AdService::availability() { return parseAvailability(CoreService::settings().ads); }

std::string_view AdService::availabilityName(AdAvailability a) {
  switch (a) {
    case AdAvailability::Ready:
      return "ready";
    case AdAvailability::Unavailable:
      return "unavailable";
    case AdAvailability::Fail:
      return "fail";
  }
  // Reached only by a value outside the enum.
  return "ready";
}

}  // namespace mb
