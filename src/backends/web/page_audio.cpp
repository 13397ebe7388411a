/*
 * Plays clips by id and hands over their samples on first use.
 */
#include "backends/web/page_audio.h"

#include <algorithm>

namespace twofold {

void PageAudio::Play(const AudioClip& clip, bool muted) {
  // Clips are told apart by address, so each must stay in place while this object is used.
  auto kept = std::find(kept_.begin(), kept_.end(), &clip);
  const int id = static_cast<int>(kept - kept_.begin());
  if (kept == kept_.end()) {
    kept_.push_back(&clip);
    page_.KeepClip(id, clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sampleRate);
  }
  page_.PlayClip(id, muted);
  muted_ = muted;
}

void PageAudio::SetMuted(bool muted) {
  // An empty muted_ equals neither value, so the first call always goes through.
  if (muted_ == muted) return;
  page_.SetMuted(muted);
  muted_ = muted;
}

}  // namespace twofold
