#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace twofold {

// The game's one channel as the audio device's callback sees it: the clip playing, how far it
// has got, and whether it is heard. Starting a clip cuts off the one playing; a muted clip runs
// on at its pace in silence. The samples are the caller's and must outlive the playback.
class ClipVoice {
 public:
  void Start(std::span<const int16_t> samples, bool muted);
  void SetMuted(bool muted) { muted_ = muted; }
  // Writes the next `out.size()` samples: the clip's while it lasts (silence when muted), then
  // silence.
  void Fill(std::span<int16_t> out);
  bool Playing() const { return position_ < samples_.size(); }

 private:
  std::span<const int16_t> samples_;
  size_t position_ = 0;
  bool muted_ = false;
};

}  // namespace twofold
