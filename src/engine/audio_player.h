#pragma once

#include "engine/component.h"
#include "engine/services/audio.h"

namespace twofold {

// Plays clips through the backend's audio output; one clip at a time.
class AudioPlayer final : public Component {
 public:
  void SetClip(const AudioClip* clip) { clip_ = clip; }
  const AudioClip* Clip() const { return clip_; }
  // From the start; replaces whatever was playing.
  void Play();
  void SetMute(bool muted);
  bool IsMuted() const { return muted_; }

 private:
  const AudioClip* clip_ = nullptr;
  bool muted_ = false;
};

}  // namespace twofold
