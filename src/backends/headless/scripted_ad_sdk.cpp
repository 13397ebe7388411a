/*
 * Plays an advertising SDK by script: Load puts an ad in the Loading state, where it stays until
 * CompletePendingLoads settles it. The SDK follows its ads through weak references and owns them
 * only while recording. Ads trace through a plain pointer back to the SDK, so it must outlive
 * their use.
 */
#include "backends/headless/scripted_ad_sdk.h"

namespace twofold {

namespace {

template <class Ad>
void Keep(std::vector<std::weak_ptr<Ad>>& live, const std::shared_ptr<Ad>& ad) {
  // Dropping dead entries at each addition keeps the list from growing with every ad ever made.
  std::erase_if(live, [](const std::weak_ptr<Ad>& held) { return held.expired(); });
  live.push_back(ad);
}

}  // namespace

void ScriptedAdSdk::Trace(std::string_view event) {
  if (recording) trace.emplace_back(event);
  if (onTrace) onTrace(event);
}

void ScriptedAdSdk::Initialise(std::string_view id) {
  ++initialiseCalls;
  appId = std::string(id);
  Trace("initialise");
}

std::shared_ptr<InterstitialAd> ScriptedAdSdk::CreateInterstitial(std::string_view adUnitId) {
  auto ad = std::make_shared<Interstitial>(*this, std::string(adUnitId));
  Keep(liveInterstitials_, ad);
  if (recording) interstitials.push_back(ad);
  return ad;
}

std::shared_ptr<BannerAd> ScriptedAdSdk::CreateBanner(std::string_view adUnitId, BannerSize, BannerPosition) {
  auto banner = std::make_shared<Banner>(*this, std::string(adUnitId));
  Keep(liveBanners_, banner);
  if (recording) banners.push_back(banner);
  return banner;
}

void ScriptedAdSdk::CompletePendingLoads(bool success) {
  LoadState outcome = success ? LoadState::Loaded : LoadState::Failed;
  for (const auto& held : liveInterstitials_) {
    // Only a load in flight is settled; an idle, shown or already failed ad keeps its state.
    if (auto ad = held.lock(); ad && ad->state == LoadState::Loading) ad->state = outcome;
  }
  for (const auto& held : liveBanners_) {
    if (auto banner = held.lock(); banner && banner->state == LoadState::Loading) banner->state = outcome;
  }
}

void ScriptedAdSdk::Interstitial::Load(const AdRequest&) {
  state = LoadState::Loading;
  sdk_->Trace("load-interstitial");
}

void ScriptedAdSdk::Interstitial::Show() {
  sdk_->Trace("show-interstitial");
  // Showing an ad that has not loaded is traced but changes nothing. Once shown, it needs another
  // Load before IsLoaded can be true again.
  if (state == LoadState::Loaded) state = LoadState::Shown;
}

void ScriptedAdSdk::Banner::Load(const AdRequest&) {
  state = LoadState::Loading;
  sdk_->Trace("load-banner");
}

void ScriptedAdSdk::Banner::Show() {
  // Remembered even before the load ends, so the banner turns visible as soon as it succeeds.
  shown = true;
  sdk_->Trace("show-banner");
}

}  // namespace twofold
