#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

struct Mix_Chunk;

namespace twofold {

// The one channel of the game through SDL_mixer. A clip is converted to the device's format the
// first time it plays and kept.
class MixerAudio final : public AudioOutput {
 public:
  // Empty with `problem` set when no audio device opens.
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

  MixerAudio(int frequency, unsigned short format, int channels)
      : frequency_(frequency), format_(format), channels_(channels) {}
  Mix_Chunk* ChunkOf(const AudioClip& clip);

  int frequency_;
  unsigned short format_;
  int channels_;
  std::vector<std::unique_ptr<Converted>> converted_;
};

// No device: the game plays on in silence.
class SilentAudio final : public AudioOutput {
 public:
  void Play(const AudioClip&, bool) override {}
  void SetMuted(bool) override {}
};

// The mixer, or silence after one message on stderr.
std::unique_ptr<AudioOutput> OpenDesktopAudio();

}  // namespace twofold
