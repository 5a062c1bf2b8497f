/*
 * Writes a snapshot of the ad state into four keys of the caller's JSON object.
 */
#include "app/ads_report.h"

#include "monetization/NativeAdManger.h"
#include "platform/publisher.h"

namespace mb::app {

void addAdsState(nlohmann::json& s) {
  // Reports only: nothing here brings the manager into being.
  const NativeAdManger* ads = NativeAdManger::IsInstantiated() ? NativeAdManger::Instance() : nullptr;
  const std::string tip = ads ? ads->ShownTip() : std::string();
  // A missing manager and an empty tip both give null, never an empty string.
  s["tip"] = tip.empty() ? nlohmann::json(nullptr) : nlohmann::json(tip);
  s["pushAd"] = AdService::nativeShowing("mini_video");
  s["nativeAd"] = AdService::nativeShowing("load_msg");
  // With no manager, ExitDialog alone decides.
  s["exitDialog"] = ExitDialog::showing() || (ads && ads->ExitPanelShown());
}

}  // namespace mb::app
