#include "monetization/NativeAdManger.h"

#include "flow/GlobalDate.h"
#include "platform/publisher.h"

bool NativeAdManger::IsAdReady(std::string_view placement) const { return mb::AdService::isReady(placement); }
void NativeAdManger::OpenPushView() { pushViewOpen = true; }
void NativeAdManger::ClosePushView() { pushViewOpen = false; }
void NativeAdManger::OpenBanner() { GlobalDate::isOpenBanner = true; }
void NativeAdManger::OpenNativeAd(int) { nativeOpen = true; }
void NativeAdManger::CloseNativeAd() { nativeOpen = false; }
void NativeAdManger::OpenPlaqueAd(std::string_view placement, float) {
  if (mb::AdService::isReady(placement)) mb::AdService::show(placement, [](bool) {});
}
void NativeAdManger::LevelEnterStat(int) { ++levelsEntered; }
void NativeAdManger::LevelSueccessStat(int) { ++levelsSucceeded; }
void NativeAdManger::LevelFailStat(int) { ++levelsFailed; }
