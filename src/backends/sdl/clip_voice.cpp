/*
 * Feeds the current clip out in pieces as large as each request, keeping its place between calls.
 */
#include "backends/sdl/clip_voice.h"

#include <algorithm>

namespace twofold {

void ClipVoice::Start(std::span<const int16_t> samples, bool muted) {
  samples_ = samples;
  position_ = 0;
  muted_ = muted;
}

void ClipVoice::Fill(std::span<int16_t> out) {
  // With 300 samples left and room for 1024, this gives 300 and the last 724 become silence.
  const size_t count = std::min(out.size(), samples_.size() - position_);
  if (muted_) {
    std::fill_n(out.begin(), count, int16_t{0});
  } else {
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(position_), count, out.begin());
  }
  position_ += count;
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), int16_t{0});
}

}  // namespace twofold
