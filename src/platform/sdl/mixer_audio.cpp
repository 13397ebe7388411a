#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

namespace twofold {

namespace {
constexpr int kChannel = 0;
// About 23 ms at 44.1 kHz: quick enough for a tap's click, few wake-ups of the audio thread.
constexpr int kBufferFrames = 1024;
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string* problem) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *problem = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    *problem = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(1);
  return std::unique_ptr<MixerAudio>(new MixerAudio(frequency, format, channels));
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& converted : converted_) Mix_FreeChunk(converted->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::ChunkOf(const AudioClip& clip) {
  for (auto& converted : converted_) {
    if (converted->clip == &clip && converted->sampleCount == clip.samples.size()) return converted->chunk;
  }
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) <
      0) {
    return nullptr;
  }
  auto converted = std::make_unique<Converted>();
  const size_t length = clip.samples.size() * sizeof(int16_t);
  converted->bytes.resize(length * static_cast<size_t>(cvt.len_mult));
  std::memcpy(converted->bytes.data(), clip.samples.data(), length);
  cvt.buf = converted->bytes.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  converted->bytes.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : length);
  converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(), static_cast<Uint32>(converted->bytes.size()));
  if (converted->chunk == nullptr) return nullptr;
  converted->clip = &clip;
  converted->sampleCount = clip.samples.size();
  converted_.push_back(std::move(converted));
  return converted_.back()->chunk;
}

void MixerAudio::Play(const AudioClip& clip, bool muted) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (chunk == nullptr) return;
  SetMuted(muted);
  // Playing on the one channel cuts off whatever it was playing.
  Mix_PlayChannel(kChannel, chunk, 0);
}

void MixerAudio::SetMuted(bool muted) { Mix_Volume(kChannel, muted ? 0 : MIX_MAX_VOLUME); }

std::unique_ptr<AudioOutput> OpenDesktopAudio() {
  std::string problem;
  if (std::unique_ptr<MixerAudio> mixer = MixerAudio::Open(&problem)) return mixer;
  std::fprintf(stderr, "twofold: no audio device could be opened (%s); the game plays without sound\n",
               problem.c_str());
  return std::make_unique<SilentAudio>();
}

}  // namespace twofold
