#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twofold {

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

}  // namespace twofold
