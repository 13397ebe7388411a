#pragma once

#include <memory>
#include <string_view>

namespace twofold {

// The advertising SDK a backend provides: interstitials and a banner.

// The default request: no keywords, test devices, targeting or extras.
struct AdRequest {};
enum class BannerSize { Smart };
enum class BannerPosition { Bottom };

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  // Starts loading in the background and returns at once.
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the screen until the player closes it; returns at once. Shows at most once.
  virtual void Show() = 0;
};

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual void Initialise(std::string_view appId) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) = 0;
  virtual std::shared_ptr<BannerAd> CreateBanner(std::string_view adUnitId, BannerSize size,
                                                 BannerPosition position) = 0;
  AdRequest DefaultRequest() const { return {}; }
};

}  // namespace twofold
