#include "monetization/NativeAdManger.h"

#include <algorithm>
#include <cmath>

#include "flow/GlobalDate.h"
#include "flow/LevelManager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "screens/ExitPanelSetup.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/TipWidget.h"

namespace {

constexpr const char* kBanner = "banner";
constexpr const char* kPush = "mini_video";
constexpr const char* kLargeNative = "load_msg";
constexpr const char* kExitInterstitial = "exit_game";
constexpr const char* kHuawei = "huawei";

// The large native ad sits this many tenths of the screen's height above the bottom edge.
constexpr float kNativeAdRatio = 1.7f;
// Tips and the exit panel draw above every game canvas, under the platform's exit dialog
// and the full-screen ads.
constexpr int kWidgetsOrder = 9980;
constexpr float kTipRepeatSeconds = 0.3f;
// The banner: a strip along the screen's top edge, above the coin counter (the buttons fill
// the bottom edge), its height a share of the screen's width.
constexpr float kBannerHeightShare = 0.033f;
// The large native ad's area on the result screens: the computed ad's width, in the band
// under the reward wheel and the restart button, above the screen's bottom edge (shares of
// the screen's height). The computed rectangle itself would hide the wheel and its buttons.
constexpr float kYsPlaneTop = 0.905f;
constexpr float kYsPlaneBottom = 0.99f;
// The home screen's push ad, as shares of the screen: its top-left corner and its size.
// Under the premium soldiers' panel at the right edge, clear of the field and the buttons.
constexpr glm::vec2 kPushPos{0.8f, 0.655f};
constexpr glm::vec2 kPushSize{0.185f, 0.115f};

constexpr const char* kKeyEnter = "levelEnter";
constexpr const char* kKeyFinish = "levelFinish";
constexpr const char* kKeyFail = "levelFail";

glm::vec2 ScreenSize() {
  if (!mb::Engine::exists()) return glm::vec2(0.f);
  return glm::vec2(mb::Engine::get().screen().size());
}

mb::UiRect RectOf(glm::vec2 pos, glm::vec2 size) { return {pos, pos + size}; }

std::string LevelName(int level) { return "L_" + std::to_string(level); }

bool OnHuawei() { return GlobalDate::channel == kHuawei; }

}  // namespace

// ---------------------------------------------------------------- rewarded and interstitial

bool NativeAdManger::IsAdReady(std::string_view placement) const {
  const bool ready = mb::AdService::isReady(placement);
  mb::log::info("<color=#21FF16><b>Check AD Ready:: </b></color>" + std::string(placement) + ":" +
                (ready ? "True" : "False"));
  return ready;
}

void NativeAdManger::OpenAd(std::string_view placement, std::function<void()> onRewarded) {
  if (!IsAdReady(placement)) {
    PopTip("视频广告未加载完成，请稍后再试！");
    return;
  }
  mb::Ref<NativeAdManger> self(this);
  mb::AdService::show(placement, [self, onRewarded = std::move(onRewarded)](bool success) {
    if (success) {
      if (onRewarded) onRewarded();
    } else if (NativeAdManger* ads = self.get()) {
      ads->PopTip("视频广告未观看完整！");
    }
  });
}

void NativeAdManger::OpenPlaqueAd(std::string_view placement, float) {
  mb::log::info("<color=#21FF16><b>OPEN PlaqueAD:: </b></color>" + std::string(placement));
  const LevelManager* progression = LevelManager::Instance.get();
  const int level = progression ? progression->CurrentLevelIndex : 0;
  // The ad service decides at which levels an interstitial shows.
  if (mb::AdService::shouldShowInterstitial(level) && mb::AdService::isReady(placement))
    mb::AdService::show(placement, nullptr);
  else
    mb::log::info("当前插屏，不显示");
}

// ---------------------------------------------------------------- banner and native ads

void NativeAdManger::OpenBanner() {
  // On huawei the banner is opened once per run and then left to the service.
  if (OnHuawei() && GlobalDate::isOpenBanner) return;
  const glm::vec2 screen = ScreenSize();
  const float height = std::floor(screen.x * kBannerHeightShare);
  mb::AdService::showBanner({{0.f, 0.f}, {screen.x, height}});
  GlobalDate::isOpenBanner = true;
}

void NativeAdManger::CloseBanner() { mb::AdService::hideBanner(); }

mb::UiRect NativeAdManger::YsPlane() const {
  if (!ysPlane.empty()) return ysPlane;
  const glm::vec2 screen = ScreenSize();
  const glm::vec2 pos = NativeAdPos(), size = NativeAdSize();
  return {{pos.x, std::floor(screen.y * kYsPlaneTop)},
          {pos.x + size.x, std::floor(screen.y * kYsPlaneBottom)}};
}

void NativeAdManger::OpenNativeAd(float) {
  if (!mb::AdService::isReady(kLargeNative)) return;  // an unready native ad is skipped silently
  mb::AdService::showNative(YsPlane(), kLargeNative);
  isOpenYs = true;
  if (!OnHuawei()) CloseBanner();
}

void NativeAdManger::CloseNativeAd() {
  mb::AdService::hideNative(kLargeNative);
  isOpenYs = false;
  if (!OnHuawei()) OpenBanner();
}

void NativeAdManger::ClearNativeAd() {
  if (!isOpenYs) return;
  mb::log::info("清理原生");
  CloseNativeAd();
}

void NativeAdManger::OpenNoYsView() {
  if (isOpenYs) mb::AdService::hideNative(kLargeNative);
}

void NativeAdManger::CloseNoYsView() {
  if (isOpenYs) mb::AdService::showNative(YsPlane(), kLargeNative);
}

// ---------------------------------------------------------------- the push ad

void NativeAdManger::ClosePushView() {
  if (closePushPanel <= 0) {
    mb::AdService::hideNative(kPush);
    pushViewOpen = false;
  }
  ++closePushPanel;
}

void NativeAdManger::OpenPushView() {
  --closePushPanel;
  if (closePushPanel > 0) return;
  closePushPanel = 0;
  if (m_push.empty()) {
    const glm::vec2 screen = ScreenSize();
    m_push = RectOf(screen * kPushPos, screen * kPushSize);
  }
  mb::AdService::showNativeWhenReady(m_push, kPush);
  pushViewOpen = true;
}

// ---------------------------------------------------------------- geometry

glm::vec2 NativeAdManger::GetNativeAdSize() {
  const glm::ivec2 screen(ScreenSize());
  const int w = screen.x / 10 * 9;
  return {static_cast<float>(w), std::floor(static_cast<float>(w) * 0.56f)};
}

glm::vec2 NativeAdManger::GetNativeAdPos(float ratio) {
  const glm::ivec2 screen(ScreenSize());
  const glm::vec2 size = NativeAdSize();
  const float x = std::floor((static_cast<float>(screen.x) - size.x) * 0.5f);
  const float y =
      std::floor(static_cast<float>(screen.y) - static_cast<float>(screen.y / 10) * ratio - size.y);
  return {x, y};
}

glm::vec2 NativeAdManger::NativeAdSize() {
  if (nativeSize == glm::vec2(0.f)) nativeSize = GetNativeAdSize();
  return nativeSize;
}

glm::vec2 NativeAdManger::NativeAdPos() {
  if (nativePos == glm::vec2(0.f)) nativePos = GetNativeAdPos(kNativeAdRatio);
  return nativePos;
}

std::array<int, 4> NativeAdManger::GetNativeAdPosAndSize() {
  const glm::vec2 size = NativeAdSize();
  const glm::vec2 pos = NativeAdPos();
  return {static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(pos.x),
          static_cast<int>(pos.y)};
}

// ---------------------------------------------------------------- tips

mb::GameObject* NativeAdManger::Widgets() {
  if (mb::GameObject* canvas = widgets_.get()) return canvas;
  mb::SceneManager& scenes = gameObject().scenes();
  mb::GameObject* canvas = mb::ui::createCanvas(scenes, "AdManagerCanvas");
  canvas->getComponent<mb::Canvas>()->sortingOrder = kWidgetsOrder;
  scenes.dontDestroyOnLoad(*canvas);  // the manager and its widgets outlive scene loads
  widgets_ = canvas;
  return canvas;
}

void NativeAdManger::BuildTipTemplate() {
  if (p_tip.get() && tip_txt.get()) return;
  p_tip = tip_widget::BuildTemplate(gameObject().scenes(), Widgets(), tip_txt);
}

void NativeAdManger::PopTip(const std::string& txt_tip) {
  const float now = static_cast<float>(engine().time().unscaledTime());
  if (txt_tip == cur_tip && now - cur_time < kTipRepeatSeconds) return;
  mb::log::info("Tip: " + txt_tip);
  cur_tip = txt_tip;
  // The start is the moment asked, so a second request in the same frame is the same tip.
  cur_time = now;
  BuildTipTemplate();
  mb::GameObject* tmpl = p_tip.get();
  mb::Text* text = tip_txt.get();
  if (!tmpl || !text) {
    mb::log::error("PopTip : no tip template, the tip is not shown");
    return;
  }
  text->setText(txt_tip);
  std::erase_if(tips_, [](const mb::Ref<mb::GameObject>& tip) { return !tip.get(); });
  tips_.emplace_back(tip_widget::Launch(*tmpl));
}

std::string NativeAdManger::ShownTip() const {
  for (auto it = tips_.rbegin(); it != tips_.rend(); ++it) {
    const mb::GameObject* tip = it->get();
    if (!tip || tip->destroyPending()) continue;
    if (const mb::Transform* t = tip->transform().find("Text"))
      if (const mb::Text* text = t->gameObject().getComponent<mb::Text>()) return text->text;
  }
  return {};
}

// ---------------------------------------------------------------- the back key

void NativeAdManger::BuildExitPanel() {
  if (exitPanel.get()) return;
  mb::Ref<NativeAdManger> self(this);
  exitPanel = exit_panel::Build(
      gameObject().scenes(), Widgets(),
      [self] {
        if (NativeAdManger* ads = self.get()) ads->OnCloseGame();
      },
      [self] {
        if (NativeAdManger* ads = self.get()) ads->OnCloseExit();
      });
}

bool NativeAdManger::ExitPanelShown() const {
  const mb::GameObject* panel = exitPanel.get();
  return panel && panel->activeSelf();
}

void NativeAdManger::Update() {
  if (engine().input().getKeyDown("escape")) OnBackKey();
}

void NativeAdManger::OnBackKey() {
  // A dialog already up, or a full-screen ad (whose own close answers the key), takes it.
  if (ExitPanelShown() || mb::ExitDialog::showing() || mb::AdService::showing()) return;
  // A pop-up or a panel open over the game takes it next, as its close button would.
  if (keyboard_shortcuts::CloseTopPanel(engine())) return;
  if (mb::CoreService::SupportsExitDialog()) {
    mb::log::info("---IsSupportExit");
    mb::ExitDialog::show();
  } else {
    mb::log::info("---Not SupportExit");
    engine().time().setTimeScale(0.f);
    if (GlobalDate::gameState == GlobalDate::GameState::HOME) ClosePushView();
    BuildExitPanel();
    if (mb::GameObject* panel = exitPanel.get()) exit_panel::Show(*panel);
    OpenPlaqueAd(kExitInterstitial, 0.f);
  }
  CloseNativeAd();
}

void NativeAdManger::OnCloseExit() {
  engine().time().setTimeScale(1.f);
  if (GlobalDate::gameState == GlobalDate::GameState::HOME) OpenPushView();
  if (mb::GameObject* panel = exitPanel.get()) panel->setActive(false);
}

void NativeAdManger::OnCloseGame() {
  mb::log::info("Exit confirmed");
  mb::ProcessExit::request();
}

// ---------------------------------------------------------------- level statistics

void NativeAdManger::LevelEnterStat(int level) {
  if (mb::PlayerPrefs::GetInt(kKeyEnter, 0) < level) {
    mb::AnalyticsService::LevelStart(LevelName(level));
    mb::log::info("<color=#00C1FF><b>进入关卡: L_</b></color>" + std::to_string(level));
    mb::PlayerPrefs::SetInt(kKeyEnter, level);
  } else {
    mb::log::info("<color=#00C1FF><b>重复进入关卡 不统计： </b></color>" + std::to_string(level));
  }
}

void NativeAdManger::LevelSueccessStat(int level) {
  if (mb::PlayerPrefs::GetInt(kKeyFinish, 0) < level) {
    mb::AnalyticsService::LevelFinish(LevelName(level));
    mb::log::info("<color=#00C1FF><b>完成关卡: L_</b></color>" + std::to_string(level));
    mb::PlayerPrefs::SetInt(kKeyFinish, level);
    // A won level is never reported as failed afterwards.
    mb::PlayerPrefs::SetInt(kKeyFail, level);
  } else {
    mb::log::info("<color=#00C1FF><b>重复完成关卡 不统计：</b></color>" + std::to_string(level));
  }
}

void NativeAdManger::LevelFailStat(int level) {
  if (mb::PlayerPrefs::GetInt(kKeyFail, 0) < level) {
    mb::AnalyticsService::LevelFail(LevelName(level));
    mb::log::info("<color=#00C1FF><b>失败关卡: L_</b></color>" + std::to_string(level));
    mb::PlayerPrefs::SetInt(kKeyFail, level);
  } else {
    mb::log::info("<color=#00C1FF><b>重复关卡失败 不统计：</b></color>" + std::to_string(level));
  }
}
