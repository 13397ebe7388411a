#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/advertising.h"

namespace twofold {

// An advertising SDK whose loads finish only when a test says so. Every call the game makes is
// traced as one word: initialise, load-interstitial, show-interstitial, load-banner, show-banner.
// The trace and the ads made are kept only while recording; otherwise the SDK holds no ad the game
// has let go of.
class ScriptedAdSdk final : public AdSdk {
 public:
  enum class LoadState { Idle, Loading, Loaded, Failed, Shown };

  class Interstitial;
  class Banner;

  void Initialise(std::string_view appId) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override;
  std::shared_ptr<BannerAd> CreateBanner(std::string_view adUnitId, BannerSize size, BannerPosition position) override;

  // Finishes every load still in flight, all with the same outcome.
  void CompletePendingLoads(bool success);

  int initialiseCalls = 0;
  std::string appId;
  bool recording = false;
  std::vector<std::string> trace;  // while recording
  std::function<void(std::string_view)> onTrace;
  // Every ad made while recording, in creation order, for tests to look at.
  std::vector<std::shared_ptr<Interstitial>> interstitials;
  std::vector<std::shared_ptr<Banner>> banners;

 private:
  void Trace(std::string_view event);

  // Every ad still alive, recorded or not, for CompletePendingLoads.
  std::vector<std::weak_ptr<Interstitial>> liveInterstitials_;
  std::vector<std::weak_ptr<Banner>> liveBanners_;
};

class ScriptedAdSdk::Interstitial final : public InterstitialAd {
 public:
  Interstitial(ScriptedAdSdk& sdk, std::string adUnitId) : adUnitId(std::move(adUnitId)), sdk_(&sdk) {}
  void Load(const AdRequest& request) override;
  bool IsLoaded() const override { return state == LoadState::Loaded; }
  void Show() override;

  std::string adUnitId;
  LoadState state = LoadState::Idle;

 private:
  ScriptedAdSdk* sdk_;
};

class ScriptedAdSdk::Banner final : public BannerAd {
 public:
  Banner(ScriptedAdSdk& sdk, std::string adUnitId) : adUnitId(std::move(adUnitId)), sdk_(&sdk) {}
  void Load(const AdRequest& request) override;
  void Show() override;
  // On screen once it has loaded and been asked to show.
  bool Visible() const { return shown && state == LoadState::Loaded; }

  std::string adUnitId;
  LoadState state = LoadState::Idle;
  bool shown = false;

 private:
  ScriptedAdSdk* sdk_;
};

}  // namespace twofold
