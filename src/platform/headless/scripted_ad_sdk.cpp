/*
 * Simulates an ad SDK by tracing calls and holding on to the ads it creates. Load only marks an ad
 * as loading, and it stays so until CompletePendingLoads settles it as loaded or failed.
 */
#include "platform/headless/scripted_ad_sdk.h"

namespace twofold {

void ScriptedAdSdk::Trace(std::string_view event) {
  trace.emplace_back(event);
  if (onTrace) onTrace(event);
}

void ScriptedAdSdk::Initialise(std::string_view id) {
  ++initialiseCalls;
  appId = std::string(id);
  Trace("initialise");
}

std::shared_ptr<InterstitialAd> ScriptedAdSdk::CreateInterstitial(std::string_view adUnitId) {
  // The list shares ownership with the caller, so CompletePendingLoads can still reach an ad the
  // caller has dropped.
  interstitials.push_back(std::make_shared<Interstitial>(*this, std::string(adUnitId)));
  return interstitials.back();
}

std::shared_ptr<BannerAd> ScriptedAdSdk::CreateBanner(std::string_view adUnitId, BannerSize, BannerPosition) {
  banners.push_back(std::make_shared<Banner>(*this, std::string(adUnitId)));
  return banners.back();
}

void ScriptedAdSdk::CompletePendingLoads(bool success) {
  LoadState outcome = success ? LoadState::Loaded : LoadState::Failed;
  for (auto& ad : interstitials) {
    // Ads not asked to load, already settled or already shown keep their state.
    if (ad->state == LoadState::Loading) ad->state = outcome;
  }
  for (auto& banner : banners) {
    if (banner->state == LoadState::Loading) banner->state = outcome;
  }
}

void ScriptedAdSdk::Interstitial::Load(const AdRequest&) {
  state = LoadState::Loading;
  sdk_->Trace("load-interstitial");
}

void ScriptedAdSdk::Interstitial::Show() {
  sdk_->Trace("show-interstitial");
  // The call is traced even when the ad is not loaded, but the state then stays as it was.
  if (state == LoadState::Loaded) state = LoadState::Shown;
}

void ScriptedAdSdk::Banner::Load(const AdRequest&) {
  state = LoadState::Loading;
  sdk_->Trace("load-banner");
}

void ScriptedAdSdk::Banner::Show() {
  shown = true;
  sdk_->Trace("show-banner");
}

}  // namespace twofold
