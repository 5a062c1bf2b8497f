#pragma once
// The one gateway through which the game opens advertisements and reports level statistics.
#include <functional>
#include <string>
#include <string_view>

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
  void OpenPlaqueAd(std::string_view placement, float delay);
  void OpenNativeAd(float delay);
  void CloseNativeAd();
  void ClearNativeAd();
  void OpenNoYsView();
  void CloseNoYsView();
  void OpenPushView();
  void ClosePushView();
  void OpenBanner();
  void CloseBanner();
  void PopTip(const std::string& txt_tip);
  void OnCloseGame();
  void OnCloseExit();

  void LevelEnterStat(int level);
  void LevelSueccessStat(int level);
  void LevelFailStat(int level);

  mb::Ref<mb::GameObject> exitPanel;
  bool isOpenYs = false;
  int closePushPanel = 0;
  mb::Ref<mb::GameObject> p_tip;
  mb::Ref<mb::Text> tip_txt;
  std::string cur_tip;
  float cur_time = 0.f;

  // Whether the push ad and the large native ad are up now.
  bool pushViewOpen = false;
  bool nativeOpen = false;

 protected:
  void OnInstanceCreated() override { KeepAcrossScenes(); }
};
