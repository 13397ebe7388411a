#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/audio_device.h"
#include "engine/services/audio.h"

namespace twofold {

// The game's audio output on the desktop. SDL's audio starts after the first frame is on screen
// (until then plays are dropped: no frame before the first takes input) and the device opens then.
// The device is paused once a clip has played and closed after a few quiet seconds, since SDL
// keeps a paused device's thread waking to write silence; the next clip opens it again.
// No device: one message, and the game plays silently; a device that goes away is opened again
// when one comes back. At most one message in a run.
class DesktopAudio final : public AudioOutput {
 public:
  using Clock = std::function<double()>;                 // seconds, steadily increasing
  using Tell = std::function<void(const std::string&)>;  // one line for the player

  static constexpr double kCloseAfterSeconds = 2.0;
  // Without a device, a clip tries to open one at most this often (some sound systems do not
  // announce new devices).
  static constexpr double kRetrySeconds = 5.0;

  DesktopAudio(Clock clock, Tell tell);
  ~DesktopAudio() override;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  // Starts SDL's audio and opens the device; later calls do nothing.
  void Start();
  void Play(const AudioClip& clip, bool muted) override;
  void SetMuted(bool muted) override;
  // SDL_AUDIODEVICEADDED and SDL_AUDIODEVICEREMOVED from the event queue.
  void HandleDeviceEvent(const SDL_AudioDeviceEvent& event);
  // Pauses the device once its clip has played and closes it when it has been quiet long enough.
  void Tick();
  // Seconds until Tick has something to do; empty while no device is open.
  std::optional<double> SecondsUntilDue() const;

  // The open device, or null while none is open.
  const AudioDevice* Device() const { return device_.get(); }

 private:
  enum class State { NotStarted, NoAudio, Ready, NoDevice };

  bool OpenDevice();
  void TellOnce(const std::string& line);

  Clock clock_;
  Tell tell_;
  State state_ = State::NotStarted;
  std::unique_ptr<AudioDevice> device_;
  bool muted_ = false;
  bool told_ = false;
  double quietFrom_ = 0.0;    // when the last clip ends, or when the device opened
  double lastAttempt_ = 0.0;  // the last try to open a device
};

// Writes a line on stderr.
void TellOnStderr(const std::string& line);

}  // namespace twofold
