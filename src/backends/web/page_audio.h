#pragma once

#include <optional>
#include <vector>

#include "backends/web/page.h"
#include "engine/services/audio.h"

namespace twofold {

// The game's one sound channel on the page. Each clip crosses to the page once, the first time it
// plays; after that only its id does. The sound manager sets the mute every frame, so only a
// change of it reaches the page.
class PageAudio final : public AudioOutput {
 public:
  explicit PageAudio(Page& page) : page_(page) {}

  void Play(const AudioClip& clip, bool muted) override;
  void SetMuted(bool muted) override;

 private:
  Page& page_;
  std::vector<const AudioClip*> kept_;  // a clip's id is its place here
  std::optional<bool> muted_;           // what the page was last told
};

}  // namespace twofold
