#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

struct Mix_Chunk;

namespace twofold {

struct MixerLibrary;

// The one channel of the game through SDL_mixer. SDL_mixer is loaded when the audio opens, not
// when the game starts: it brings a dozen codec libraries the game never uses, and loading them
// costs more than the whole first frame. A clip is converted to the device's format the first time
// it plays and kept.
class MixerAudio final : public AudioOutput {
 public:
  // Empty with `problem` set when SDL_mixer cannot be loaded or no audio device opens.
  static std::unique_ptr<MixerAudio> Open(std::string* problem);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void Play(const AudioClip& clip, bool muted) override;
  void SetMuted(bool muted) override;

 private:
  struct Converted {
    const AudioClip* clip = nullptr;
    size_t sampleCount = 0;
    std::vector<unsigned char> bytes;  // Mix_QuickLoad_RAW plays from this buffer; it stays put
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudio(std::unique_ptr<MixerLibrary> mixer, int frequency, unsigned short format, int channels);
  Mix_Chunk* ChunkOf(const AudioClip& clip);

  std::unique_ptr<MixerLibrary> mixer_;
  int frequency_;
  unsigned short format_;
  int channels_;
  std::vector<std::unique_ptr<Converted>> converted_;
};

// The game's audio output from the start; the device behind it opens after the first frame is on
// screen. Until then plays are dropped (no frame before the first takes input) and the mute flag
// is kept for the device. No device: one message, and the game plays on in silence.
class DesktopAudio final : public AudioOutput {
 public:
  void Open();
  void Play(const AudioClip& clip, bool muted) override;
  void SetMuted(bool muted) override;

 private:
  std::unique_ptr<MixerAudio> mixer_;
  bool opened_ = false;
  bool muted_ = false;
};

}  // namespace twofold
