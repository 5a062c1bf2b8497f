#include "monetization/NativeAdManger.h"

#include "flow/GlobalDate.h"
#include "flow/LevelManager.h"
#include "platform/log.h"
#include "platform/publisher.h"

bool NativeAdManger::IsAdReady(std::string_view placement) const { return mb::AdService::isReady(placement); }
void NativeAdManger::OpenPushView() { pushViewOpen = true; }
void NativeAdManger::ClosePushView() { pushViewOpen = false; }
void NativeAdManger::OpenBanner() { GlobalDate::isOpenBanner = true; }
void NativeAdManger::OpenNativeAd(int) { nativeOpen = true; }
void NativeAdManger::CloseNativeAd() { nativeOpen = false; }
void NativeAdManger::OpenPlaqueAd(std::string_view placement, float) {
  mb::log::info("OPEN PlaqueAD:: " + std::string(placement));
  const LevelManager* progression = LevelManager::Instance.get();
  const int level = progression ? progression->CurrentLevelIndex : 0;
  // The ad service decides at which levels an interstitial shows.
  if (mb::AdService::shouldShowInterstitial(level) && mb::AdService::isReady(placement))
    mb::AdService::show(placement, [](bool) {});
  else
    mb::log::info("当前插屏，不显示");
}
void NativeAdManger::LevelEnterStat(int) { ++levelsEntered; }
void NativeAdManger::LevelSueccessStat(int) { ++levelsSucceeded; }
void NativeAdManger::LevelFailStat(int) { ++levelsFailed; }
