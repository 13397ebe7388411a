#include "backends/standin_ads/standin_ad_network.h"

// PendingLoad - one request's due time and outcome
// Interstitial, Banner - the ads the game holds
// StandinAdNetwork - the SDK calls, then the overlay the renderer asks

#include <algorithm>
#include <cmath>

#include "engine/check.h"
#include "engine/layout.h"

namespace twofold {

namespace {

// One ad's request: whether it is in flight, and how and when it ends.
class PendingLoad {
 public:
  enum class State { Idle, Loading, Loaded, Failed };

  void Start(AdClock::time_point now, std::chrono::milliseconds delay, bool succeeds) {
    if (!succeeds) {
      state_ = State::Failed;
      return;
    }
    state_ = State::Loading;
    due_ = Later(now, delay);
  }
  State At(AdClock::time_point now) const {
    if (state_ == State::Loading && now >= due_) return State::Loaded;
    return state_;
  }
  bool InFlight() const { return state_ == State::Loading; }
  AdClock::time_point Due() const { return due_; }

 private:
  State state_ = State::Idle;
  AdClock::time_point due_{};
};

}  // namespace

class StandinAdNetwork::Interstitial final : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
 public:
  explicit Interstitial(StandinAdNetwork& network) : network_(&network) {}

  void Load(const AdRequest&) override {
    if (shown_) return;
    load_.Start(network_->Now(), network_->options_.loadDelay, network_->initialised_ && !network_->options_.offline);
  }
  bool IsLoaded() const override { return !shown_ && load_.At(network_->Now()) == PendingLoad::State::Loaded; }
  void Show() override {
    // One at a time on screen; a loaded ad that could not show stays loaded for a later attempt.
    if (!IsLoaded() || network_->onScreen_) return;
    shown_ = true;
    network_->onScreen_ = shared_from_this();
  }

 private:
  StandinAdNetwork* network_;
  PendingLoad load_;
  bool shown_ = false;
};

class StandinAdNetwork::Banner final : public BannerAd {
 public:
  explicit Banner(StandinAdNetwork& network) : network_(&network) {}

  void Load(const AdRequest&) override {
    load_.Start(network_->Now(), network_->options_.loadDelay, network_->initialised_ && !network_->options_.offline);
    drawnSinceLoaded_ = false;
  }
  void Show() override { showRequested_ = true; }

  bool Visible(AdClock::time_point now) const { return showRequested_ && load_.At(now) == PendingLoad::State::Loaded; }
  // The due time of a finished or finishing load that no frame has drawn yet.
  std::optional<AdClock::time_point> UndrawnDue() const {
    if (!showRequested_ || !load_.InFlight() || drawnSinceLoaded_) return std::nullopt;
    return load_.Due();
  }
  void MarkDrawn(AdClock::time_point now) {
    if (load_.At(now) == PendingLoad::State::Loaded) drawnSinceLoaded_ = true;
  }

 private:
  StandinAdNetwork* network_;
  PendingLoad load_;
  bool showRequested_ = false;
  bool drawnSinceLoaded_ = false;
};

StandinAdNetwork::StandinAdNetwork(StandinAdOptions options, Clock clock)
    : options_(options), clock_(std::move(clock)) {
  TWOFOLD_CHECK(clock_ != nullptr, "a stand-in ad network is given a clock");
}

StandinAdNetwork::~StandinAdNetwork() = default;

void StandinAdNetwork::Initialise(std::string_view) { initialised_ = true; }

std::shared_ptr<InterstitialAd> StandinAdNetwork::CreateInterstitial(std::string_view) {
  return std::make_shared<Interstitial>(*this);
}

std::shared_ptr<BannerAd> StandinAdNetwork::CreateBanner(std::string_view, BannerSize, BannerPosition) {
  auto banner = std::make_shared<Banner>(*this);
  std::erase_if(banners_, [](const std::weak_ptr<Banner>& held) { return held.expired(); });
  banners_.push_back(banner);
  return banner;
}

bool StandinAdNetwork::BannerVisible() {
  const AdClock::time_point now = Now();
  bool visible = false;
  for (const std::weak_ptr<Banner>& held : banners_) {
    if (std::shared_ptr<Banner> banner = held.lock()) {
      banner->MarkDrawn(now);
      visible = visible || banner->Visible(now);
    }
  }
  return visible;
}

// The strip the interface keeps free at the bottom of the canvas, scaled as the canvas is.
int StandinAdNetwork::BannerHeightPixels(const CanvasLayout& layout) const {
  return static_cast<int>(std::lround(CanvasSpace::kBannerHeight * layout.Scale()));
}

bool StandinAdNetwork::InterstitialShowing() const { return onScreen_ != nullptr; }

void StandinAdNetwork::CloseInterstitial() { onScreen_.reset(); }

std::optional<AdClock::time_point> StandinAdNetwork::NextDue() const {
  std::optional<AdClock::time_point> next;
  for (const std::weak_ptr<Banner>& held : banners_) {
    std::shared_ptr<Banner> banner = held.lock();
    if (!banner) continue;
    std::optional<AdClock::time_point> due = banner->UndrawnDue();
    if (due && (!next || *due < *next)) next = due;
  }
  return next;
}

}  // namespace twofold
