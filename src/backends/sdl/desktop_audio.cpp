#include "backends/sdl/desktop_audio.h"

#include <algorithm>
#include <cstdio>

#include "backends/sdl/quiet_stderr.h"

namespace twofold {

namespace {
// A device whose clip should have ended is asked again this soon: its last buffer may still be
// on its way.
constexpr double kRecheckSeconds = 0.05;
}  // namespace

void TellOnStderr(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

DesktopAudio::DesktopAudio(Clock clock, Tell tell) : clock_(std::move(clock)), tell_(std::move(tell)) {}

DesktopAudio::~DesktopAudio() {
  device_.reset();
  if (state_ == State::Ready || state_ == State::NoDevice) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopAudio::TellOnce(const std::string& line) {
  if (told_) return;
  told_ = true;
  tell_(line);
}

bool DesktopAudio::OpenDevice() {
  lastAttempt_ = clock_();
  std::string problem;
  {
    // Sound libraries (ALSA, PulseAudio) print their own lines while SDL probes for a device.
    QuietStderr quiet;
    device_ = AudioDevice::Open(&problem);
  }
  if (!device_) {
    state_ = State::NoDevice;
    TellOnce("twofold: no audio device could be opened (" + problem + "); the game plays without sound");
    return false;
  }
  state_ = State::Ready;
  device_->SetMuted(muted_);
  quietFrom_ = lastAttempt_;
  return true;
}

void DesktopAudio::Start() {
  if (state_ != State::NotStarted) return;
  int failed = 0;
  {
    QuietStderr quiet;
    failed = SDL_InitSubSystem(SDL_INIT_AUDIO);
  }
  if (failed != 0) {
    state_ = State::NoAudio;
    TellOnce(std::string("twofold: no audio device could be opened (") + SDL_GetError() +
             "); the game plays without sound");
    return;
  }
  OpenDevice();
}

void DesktopAudio::Play(const AudioClip& clip, bool muted) {
  muted_ = muted;
  if (clip.samples.empty() || clip.sampleRate <= 0) return;
  if (!device_) {
    // A closed device opens for the clip; a lost one only once a while has passed. A muted clip is
    // not worth opening a device for.
    const bool mayOpen =
        state_ == State::Ready || (state_ == State::NoDevice && clock_() - lastAttempt_ >= kRetrySeconds);
    if (muted || !mayOpen || !OpenDevice()) return;
  }
  device_->Play(clip, muted);
  quietFrom_ = clock_() + static_cast<double>(clip.samples.size()) / clip.sampleRate;
}

void DesktopAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (device_) device_->SetMuted(muted);
}

void DesktopAudio::HandleDeviceEvent(const SDL_AudioDeviceEvent& event) {
  if (event.iscapture != 0) return;
  if (event.type == SDL_AUDIODEVICEREMOVED && device_ && event.which == device_->Id()) {
    device_.reset();
    state_ = State::NoDevice;
    lastAttempt_ = clock_();
    TellOnce("twofold: the audio device went away; the game plays without sound until one is connected");
  } else if (event.type == SDL_AUDIODEVICEADDED && state_ == State::NoDevice && !device_) {
    OpenDevice();
  }
}

void DesktopAudio::Tick() {
  if (!device_ || device_->Playing()) return;
  if (!device_->Paused()) device_->Pause();
  if (clock_() >= quietFrom_ + kCloseAfterSeconds) device_.reset();
}

std::optional<double> DesktopAudio::SecondsUntilDue() const {
  if (!device_) return std::nullopt;
  return std::max(quietFrom_ + kCloseAfterSeconds - clock_(), kRecheckSeconds);
}

}  // namespace twofold
