#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/run_snapshot.h"
#include "engine/services/advertising.h"

namespace twofold {

// The ad manager's part of a run's snapshot (ad_snapshot.cpp): whether it had started the network.
// The ads themselves are the network's and are not kept: a run restored in a new process starts
// the network afresh, at the restore. A manager that has started is never started again in its run.
inline constexpr std::string_view kAdSection = "ads";
struct AdSnapshot {
  bool started = false;  // the manager had initialised the network and placed its banner
};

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
  // the program. Only declared here: ad_manager.cpp defines it, and an empty handle is constant
  // initialised (a newer clang-tidy takes the declaration for a definition).
  static Ref<AdmobManager> instance;  // NOLINT(bugprone-dynamic-static-initializers)

  explicit AdmobManager(const AdSettings& settings = AdSettings::Defaults());

  std::string idApp;
  std::string idAdMobBanner;
  std::string idAdMobInterstitial;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<BannerAd> bannerView;

  void LoadFullAdmob();
  void LoadBannerAdmod();
  void ShowFullAdmod();

  // Initialised the network and placed the banner: at its first frame, or at a restore.
  bool Started() const { return started_; }
  AdSnapshot TakeSnapshot() const { return {started_}; }
  // Starts the network now when the snapshot's run had and this manager has not yet.
  void RestoreSnapshot(const AdSnapshot& snapshot);
  static void PutSection(const AdSnapshot& snapshot, SnapshotSection& section);
  static std::optional<AdSnapshot> ReadSection(const SnapshotSection& section, std::string* why);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void Start();
  bool started_ = false;
};

// The ad chance of a board's home and reset panels: a draw of 1 from [1, 5) on the shared generator
// tries to show the interstitial and asks for a fresh one. Skipped, draw included, when no ad
// manager exists (a board loaded before the menu).
void TakeAdChance(class Engine& engine);

}  // namespace twofold
