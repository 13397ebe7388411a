#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// The services a backend provides to the engine and the game.
//   DevLog, AppControl          - developer log, quitting and display mode
//   AudioClip, AudioOutput      - sound samples and the one channel that plays them
//   AdRequest ... AdSdk         - the advertising SDK

#include <string>
#include <vector>

namespace twofold {

class DevLog {
 public:
  virtual ~DevLog() = default;
  virtual void Line(std::string_view line) = 0;
};

class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void Quit() = 0;
  virtual void FullScreenOff() = 0;
};

// Mono 16-bit samples.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
};

// One channel: playing a clip replaces whatever was playing.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const AudioClip& clip, bool muted) = 0;
  // Muting neither stops nor starts playback; a playing clip runs on silently.
  virtual void SetMuted(bool muted) = 0;
};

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
