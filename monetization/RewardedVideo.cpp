/*
 * Stands between rewarded buttons and the ad manager. Open wraps a grant that needs its button
 * into the callback without arguments that the manager takes, and Ready passes on the manager's
 * answer.
 */
#include "monetization/RewardedVideo.h"

#include <string>

#include "monetization/NativeAdManger.h"
#include "monetization/RewardedButton.h"
#include "platform/log.h"

namespace rewarded_video {

bool Open(RewardedButton& button, std::string_view placement, std::function<void(RewardedButton&)> grant) {
  NativeAdManger* ads = NativeAdManger::Instance();
  if (!ads) {
    mb::log::error("Rewarded video '" + std::string(placement) + "' not opened: no ad manager in the scene");
    return false;
  }
  mb::Ref<RewardedButton> owner(&button);
  ads->OpenAd(placement, [owner, grant = std::move(grant)] {
    // An empty `grant` is allowed: RewardedNuke passes nullptr when no video is ready, just to
    // have the player told why.
    if (RewardedButton* b = owner.get(); b && grant) grant(*b);
  });
  return true;
}

bool Ready(std::string_view placement) {
  const NativeAdManger* ads = NativeAdManger::Instance();
  return ads && ads->IsAdReady(placement);
}

}  // namespace rewarded_video
