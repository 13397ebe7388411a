#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/clip_voice.h"
#include "engine/services/audio.h"

namespace twofold {

// One output device of SDL's audio, playing the game's one channel: 16-bit mono at 44.1 kHz, which
// SDL converts to whatever the hardware takes. It opens paused; playing a clip starts it. Closing
// it ends SDL's audio thread for it.
class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;

  // Empty with `problem` set when no device opens.
  static std::unique_ptr<AudioDevice> Open(std::string* problem);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Cuts off the clip playing and starts `clip`. The clip must outlive its playback.
  void Play(const AudioClip& clip, bool muted);
  void SetMuted(bool muted);
  // The callback has not yet written the last sample of the clip.
  bool Playing() const;
  void Pause();
  bool Paused() const;
  SDL_AudioDeviceID Id() const { return id_; }

 private:
  // A clip at another rate, converted once to the device's.
  struct Converted {
    const AudioClip* clip = nullptr;
    size_t sampleCount = 0;
    std::vector<int16_t> samples;
  };

  explicit AudioDevice(SDL_AudioDeviceID id) : id_(id) {}
  static void FillCallback(void* device, Uint8* stream, int length);
  std::span<const int16_t> SamplesOf(const AudioClip& clip);

  SDL_AudioDeviceID id_;
  ClipVoice voice_;  // the callback's; touched elsewhere only under the device lock
  std::vector<Converted> converted_;
};

}  // namespace twofold
