/*
 * Hands the clip and the mute flag to the engine's audio; without a clip, Play does nothing.
 */
#include "engine/audio_player.h"

#include "engine/engine.h"

namespace twofold {

void AudioPlayer::Play() {
  if (clip_ != nullptr) GetEngine().Audio().Play(*clip_, muted_);
}

void AudioPlayer::SetMute(bool muted) {
  muted_ = muted;
  GetEngine().Audio().SetMuted(muted);
}

}  // namespace twofold
