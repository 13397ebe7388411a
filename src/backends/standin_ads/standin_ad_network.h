#pragma once

// A local stand-in for an ad network: the advertising SDK the game calls, and the overlay the
// desktop renderer draws from. No threads: a load "in the background" is a due time on a steady
// clock, and every question about an ad compares the clock against it.
//   StandinAdOptions   - load delay and offline mode
//   StandinAdNetwork   - the SDK and the overlay in one

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/ad_overlay.h"
#include "engine/services/advertising.h"

namespace twofold {

struct StandinAdOptions {
  // Real time from a load request to the ad being ready.
  std::chrono::milliseconds loadDelay{1500};
  // Every load fails, at once, as without network access.
  bool offline = false;
};

// The network must outlive the ads it made (declare it before the engine that holds them).
class StandinAdNetwork final : public AdSdk, public AdOverlay {
 public:
  using Clock = std::function<AdClock::time_point()>;

  // The steady clock, in a file of its own: the browser passes the page's clock, and its module
  // then links none of the C++ library's clock code (nor the error texts that come with it).
  static Clock SteadyClock();

  // Tests pass their own clock.
  explicit StandinAdNetwork(StandinAdOptions options = {}, Clock clock = SteadyClock());
  ~StandinAdNetwork() override;

  void Initialise(std::string_view appId) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override;
  std::shared_ptr<BannerAd> CreateBanner(std::string_view adUnitId, BannerSize size, BannerPosition position) override;

  bool BannerVisible() override;
  int BannerHeightPixels(const CanvasLayout& layout) const override;
  bool InterstitialShowing() const override;
  void CloseInterstitial() override;
  std::optional<AdClock::time_point> NextDue() const override;

  // Applies to loads requested from now on; a load in flight keeps its outcome.
  void SetOffline(bool offline) { options_.offline = offline; }

  class Interstitial;
  class Banner;

 private:
  friend class Interstitial;
  friend class Banner;
  AdClock::time_point Now() const { return clock_(); }

  StandinAdOptions options_;
  Clock clock_;
  bool initialised_ = false;
  // The game owns its ads; the network only looks at those still alive.
  std::vector<std::weak_ptr<Banner>> banners_;
  // Held here, not by the game: a replaced interstitial on screen stays until the player closes it.
  std::shared_ptr<Interstitial> onScreen_;
};

}  // namespace twofold
