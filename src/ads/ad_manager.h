#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/services/advertising.h"

namespace twofold {

// The three identifiers of the ad network; none is a secret. Defaults in one place, overridable
// from the command line.
struct AdSettings {
  std::string appId;
  std::string bannerUnit;
  std::string interstitialUnit;
  static AdSettings Defaults();
};

// The one ad manager: initialises the advertising SDK, places the banner once and keeps one
// interstitial loading. Survives scene loads; a later duplicate removes itself.
class AdmobManager final : public Component {
 public:
  // Per process, as the boards' ad chance reaches it from anywhere: one live engine at a time may
  // have an ad manager, and creating one in a second engine while another engine's lives stops
  // the program.
  static Ref<AdmobManager> instance;

  explicit AdmobManager(const AdSettings& settings = AdSettings::Defaults());

  std::string idApp;
  std::string idAdMobBanner;
  std::string idAdMobInterstitial;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<BannerAd> bannerView;

  void LoadFullAdmob();
  void LoadBannerAdmod();
  void ShowFullAdmod();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};

// The ad chance of a board's home and reset panels: a draw of 1 from [1, 5) on the shared generator
// tries to show the interstitial and asks for a fresh one. Skipped, draw included, when no ad
// manager exists (a board loaded before the menu).
void TakeAdChance(class Engine& engine);

}  // namespace twofold
