#include "monetization/NativeAdManger.h"

#include "flow/GlobalDate.h"
#include "flow/LevelManager.h"
#include "platform/log.h"
#include "platform/publisher.h"

bool NativeAdManger::IsAdReady(std::string_view placement) const { return mb::AdService::isReady(placement); }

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

void NativeAdManger::OpenPushView() { pushViewOpen = true; }
void NativeAdManger::ClosePushView() { pushViewOpen = false; }
void NativeAdManger::OpenBanner() { GlobalDate::isOpenBanner = true; }
void NativeAdManger::CloseBanner() {}
void NativeAdManger::OpenNativeAd(float) { nativeOpen = true; }
void NativeAdManger::CloseNativeAd() { nativeOpen = false; }
void NativeAdManger::ClearNativeAd() {}
void NativeAdManger::OpenNoYsView() {}
void NativeAdManger::CloseNoYsView() {}
void NativeAdManger::PopTip(const std::string& txt_tip) { mb::log::info("Tip: " + txt_tip); }
void NativeAdManger::OnCloseGame() {}
void NativeAdManger::OnCloseExit() {}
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
void NativeAdManger::LevelEnterStat(int) {}
void NativeAdManger::LevelSueccessStat(int) {}
void NativeAdManger::LevelFailStat(int) {}
