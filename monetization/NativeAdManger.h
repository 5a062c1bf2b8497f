#pragma once
// The one gateway through which the game opens advertisements and reports level statistics.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/ui.h"
#include "settings/SingletonComponent.h"

class NativeAdManger : public SingletonComponent<NativeAdManger> {
 public:
  // The rewarded video of `placement`: `onRewarded` runs once, after it was watched to the
  // end, and nothing runs otherwise (the player is told why in a tip).
  void OpenAd(std::string_view placement, std::function<void()> onRewarded);
  bool IsAdReady(std::string_view placement) const;
  // An interstitial, shown only at the levels the ad service picks; `delay` is not used.
  void OpenPlaqueAd(std::string_view placement, float delay);
  // The large native ad in `ysPlane`, when the service has one ready; `delay` is not used.
  void OpenNativeAd(float delay);
  void CloseNativeAd();
  void ClearNativeAd();
  // Hide and show again the open large native ad (only while it is open).
  void OpenNoYsView();
  void CloseNoYsView();
  // The push ad in `m_push` shows while no screen that asked to hide it is still open:
  // every ClosePushView is matched by one OpenPushView.
  void OpenPushView();
  void ClosePushView();
  void OpenBanner();
  void CloseBanner();
  // A short text floating up over the game; the same text again within 0.3 s is dropped.
  void PopTip(const std::string& txt_tip);
  // The exit dialog's confirm (the process ends) and cancel (the game resumes).
  void OnCloseGame();
  void OnCloseExit();

  // The player's first entry, success and failure at a level go to the analytics service.
  void LevelEnterStat(int level);
  void LevelSueccessStat(int level);
  void LevelFailStat(int level);

  // The large native ad's geometry in window pixels: the cached size and position, those
  // computed afresh (the position for a share `ratio` of a tenth of the height left below
  // it), and [size.x, size.y, pos.x, pos.y] from the cached values.
  static glm::vec2 NativeAdSize();
  static glm::vec2 NativeAdPos();
  static glm::vec2 GetNativeAdSize();
  static glm::vec2 GetNativeAdPos(float ratio);
  static std::array<int, 4> GetNativeAdPosAndSize();
  static inline glm::vec2 nativeSize{0.f};
  static inline glm::vec2 nativePos{0.f};

  // Window-pixel areas of the large native ad (the computed geometry when left empty) and
  // of the home screen's push ad.
  mb::UiRect ysPlane;
  mb::UiRect m_push;
  // Whether the game's own exit panel is up.
  bool ExitPanelShown() const;

  mb::Ref<mb::GameObject> exitPanel;
  bool isOpenYs = false;
  int closePushPanel = 0;
  mb::Ref<mb::GameObject> p_tip;
  mb::Ref<mb::Text> tip_txt;
  std::string cur_tip;
  float cur_time = 0.f;

  // Whether the push ad is asked for: the service shows it in `m_push` once it has one ready.
  bool pushViewOpen = false;

  // The text of the newest tip still on screen; empty with none.
  std::string ShownTip() const;

 protected:
  void OnInstanceCreated() override { KeepAcrossScenes(); }
  void Update() override;

 private:
  mb::UiRect YsPlane() const;
  void OnBackKey();
  mb::GameObject* Widgets();
  void BuildTipTemplate();
  void BuildExitPanel();

  mb::Ref<mb::GameObject> widgets_;  // the canvas of the tips and the exit panel
  std::vector<mb::Ref<mb::GameObject>> tips_;
};
