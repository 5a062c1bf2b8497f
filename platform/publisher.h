#pragma once
// The publisher's services as the game reaches them: ads, analytics, the core service
// (channel, web pages), the exit dialog and ending the process. This desktop layer
// answers from the service settings: ads are in-game overlays, analytics are JSON lines.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/service_settings.h"
#include "platform/ui.h"

namespace mb {

// What the core service answers from (channel first, so {"vivo"} names a channel).
using PublisherSettings = ServiceSettings;

class CoreService {
 public:
  static void configure(PublisherSettings settings);
  static const PublisherSettings& settings();
  static std::string GetChannel();
  // Whether the platform draws its own "really quit?" dialog (the exitDialog setting:
  // "platform" yes, "game" no, the game then shows its own).
  static bool SupportsExitDialog();
  // Pages opened in the browser (the addresses are settings); false when refused.
  static bool OpenPrivacyPolicy();
  static bool OpenUserAgreement();
  static bool OpenMoreGames();
};

enum class AdAvailability { Ready, Unavailable, Fail };

// Rewarded and interstitial ads are full-screen overlays labelled 广告 with a countdown on
// unscaled time, then a close button (named "AdClose"); watched to the end, the completion
// hears true. Closed early, failed or not ready, it hears false. Completions always run
// from a later frame, never inside show().
class AdService {
 public:
  static bool isReady(std::string_view placement);
  static void show(std::string_view placement, std::function<void(bool success)> completion);
  // Closes the ad on screen: a success when its countdown has run out, else a failure.
  static void close();
  static bool showing();
  // The placement of the ad on screen ("level_win", ...); nullopt with none.
  static std::optional<std::string> shownPlacement();
  // Seconds left on the shown ad's countdown (0 with none).
  static float countdownLeft();

  // Placeholder panels for the native and banner slots, in window pixels. Native ads are
  // kept by placement ("mini_video", "load_msg"); the overloads without one use "native".
  static void showNative(const UiRect& rect);
  static void hideNative();
  static void showNative(const UiRect& rect, std::string_view placement);
  // Shows the placement's panel as soon as ads are ready (at once when they are now).
  static void showNativeWhenReady(const UiRect& rect, std::string_view placement);
  // Hides it, or forgets a request still waiting for readiness.
  static void hideNative(std::string_view placement);
  static bool nativeShowing(std::string_view placement);
  // The window-pixel rectangle of the placement's panel on screen; nullopt with none.
  static std::optional<UiRect> nativeRect(std::string_view placement);
  static void showBanner(const UiRect& rect);
  static void hideBanner();
  static bool nativeShowing();
  static bool bannerShowing();

  // Whether an interstitial shows after `level` (the interstitialFromLevel and
  // interstitialEveryLevels settings).
  static bool shouldShowInterstitial(int level);

  // Overrides the "ads" setting: ready, unavailable or fail.
  static void setAvailability(AdAvailability availability);
  static AdAvailability availability();
  static std::string_view availabilityName(AdAvailability availability);
};

// Events appended as one JSON object per line to analytics.jsonl in the data folder:
// {"time":"2026-12-22T20:30:05Z","event":"level_start","level":"3"}.
class AnalyticsService {
 public:
  static void LevelStart(std::string_view level);
  static void LevelFinish(std::string_view level);
  static void LevelFail(std::string_view level);
  static void Event(std::string_view name, const std::map<std::string, std::string>& values = {});
};

// The platform's "really quit?" dialog, in game: 确定 (button "ExitConfirm") asks the
// process to end, 取消 ("ExitCancel") closes it.
class ExitDialog {
 public:
  static void show();
  static void hide();
  static bool showing();
};

// Ending the process: a request the main loop honours after the frame.
class ProcessExit {
 public:
  static void request();
  static bool requested();
  static void clear();
};

}  // namespace mb
