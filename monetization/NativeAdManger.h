#pragma once
// The one gateway through which the game opens advertisements and reports level statistics.
// This first form forwards to the publisher's ad service and keeps the counts in memory;
// pacing rules come with the ad placement work.
#include <string>
#include <string_view>

#include "settings/SingletonComponent.h"

class NativeAdManger : public SingletonComponent<NativeAdManger> {
 public:
  bool IsAdReady(std::string_view placement) const;
  void OpenPushView();
  void ClosePushView();
  void OpenBanner();
  void OpenNativeAd(int index);
  void CloseNativeAd();
  void OpenPlaqueAd(std::string_view placement, float delay);

  void LevelEnterStat(int level);
  void LevelSueccessStat(int level);
  void LevelFailStat(int level);

  bool pushViewOpen = false;
  bool nativeOpen = false;
  int levelsEntered = 0;
  int levelsSucceeded = 0;
  int levelsFailed = 0;

 protected:
  void OnInstanceCreated() override { KeepAcrossScenes(); }
};
