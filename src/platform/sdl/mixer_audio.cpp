/*
 * Plays the game's clips on one SDL_mixer channel. Opening loads the library, starts SDL audio,
 * opens the device and reads back the format it runs in; the destructor undoes the audio steps in
 * reverse. A play finds the clip's converted copy or makes and keeps one, then sets the volume and
 * starts the chunk. DesktopAudio can be called before a device exists: it remembers the mute flag
 * and passes calls on once it has a mixer.
 */
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/sdl/quiet_stderr.h"

namespace twofold {

namespace {
constexpr int kChannel = 0;
// About 23 ms at 44.1 kHz: quick enough for a tap's click, few wake-ups of the audio thread.
constexpr int kBufferFrames = 1024;
constexpr const char* kMixerLibraryName = "libSDL2_mixer-2.0.so.0";
}  // namespace

// The few SDL_mixer calls the game makes, looked up in the library loaded at run time. The library
// stays loaded until the process ends: the codec libraries it brings keep state of their own
// behind static pointers, which unloading would leak.
struct MixerLibrary {
  void* handle = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Volume) volume = nullptr;

  static std::unique_ptr<MixerLibrary> Load(std::string* problem) {
    auto library = std::make_unique<MixerLibrary>();
    library->handle = SDL_LoadObject(kMixerLibraryName);
    if (library->handle == nullptr) {
      *problem = SDL_GetError();
      return nullptr;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
      // The parameter is `auto&`, so decltype gives a reference type; the cast needs the plain
      // function pointer type under it.
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library->handle, name));
      complete = complete && function != nullptr;
    };
    find(library->openAudio, "Mix_OpenAudio");
    find(library->querySpec, "Mix_QuerySpec");
    find(library->allocateChannels, "Mix_AllocateChannels");
    find(library->closeAudio, "Mix_CloseAudio");
    find(library->quickLoadRaw, "Mix_QuickLoad_RAW");
    find(library->freeChunk, "Mix_FreeChunk");
    find(library->playChannelTimed, "Mix_PlayChannelTimed");
    find(library->haltChannel, "Mix_HaltChannel");
    find(library->volume, "Mix_Volume");
    if (!complete) {
      *problem = std::string(kMixerLibraryName) + " lacks a function the game needs";
      return nullptr;
    }
    return library;
  }
};

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string* problem) {
  std::unique_ptr<MixerLibrary> mixer = MixerLibrary::Load(problem);
  if (!mixer) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *problem = SDL_GetError();
    return nullptr;
  }
  if (mixer->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    *problem = SDL_GetError();
    // No MixerAudio exists yet whose destructor would do this, so the failure path balances
    // SDL_InitSubSystem itself.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device may open with another rate or channel count than requested, and ChunkOf must
  // convert to the real one.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  mixer->querySpec(&frequency, &format, &channels);
  mixer->allocateChannels(1);
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(mixer), frequency, format, channels));
}

MixerAudio::MixerAudio(std::unique_ptr<MixerLibrary> mixer, int frequency, unsigned short format, int channels)
    : mixer_(std::move(mixer)), frequency_(frequency), format_(format), channels_(channels) {}

MixerAudio::~MixerAudio() {
  // Order matters: playback stops before the chunks go, and the chunks go while the mixer is still
  // open. Quick-loaded chunks do not own their samples; those live in `bytes`, freed afterwards
  // with converted_.
  mixer_->haltChannel(-1);
  for (auto& converted : converted_) mixer_->freeChunk(converted->chunk);
  mixer_->closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::ChunkOf(const AudioClip& clip) {
  for (auto& converted : converted_) {
    // The key is the clip's address and length, not its samples: samples changed in place at the
    // same length would go on playing the old conversion.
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
  // SDL converts in place, so the buffer must also hold the larger result. For example, 1000 mono
  // 16-bit samples at 22050 Hz are 2000 bytes, but 8000 bytes as 16-bit stereo at 44100 Hz.
  converted->bytes.resize(length * static_cast<size_t>(cvt.len_mult));
  std::memcpy(converted->bytes.data(), clip.samples.data(), length);
  cvt.buf = converted->bytes.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  // Trimmed before the quick load, because the size passed there is the length that plays. Without
  // a conversion len_cvt is not filled in, so the input length stands.
  converted->bytes.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : length);
  converted->chunk = mixer_->quickLoadRaw(converted->bytes.data(), static_cast<Uint32>(converted->bytes.size()));
  if (converted->chunk == nullptr) return nullptr;
  converted->clip = &clip;
  converted->sampleCount = clip.samples.size();
  converted_.push_back(std::move(converted));
  return converted_.back()->chunk;
}

void MixerAudio::Play(const AudioClip& clip, bool muted) {
  Mix_Chunk* chunk = ChunkOf(clip);
  // A clip that cannot be converted changes neither the volume nor the sound already playing.
  if (chunk == nullptr) return;
  SetMuted(muted);
  // Playing on the one channel cuts off whatever it was playing.
  mixer_->playChannelTimed(kChannel, chunk, 0, -1);
}

void MixerAudio::SetMuted(bool muted) { mixer_->volume(kChannel, muted ? 0 : MIX_MAX_VOLUME); }

void DesktopAudio::Open() {
  if (opened_) return;
  // Set before the attempt, so a failed open is not tried again.
  opened_ = true;
  std::string problem;
  {
    // The block ends `quiet` before the message below goes to stderr.
    QuietStderr quiet;
    mixer_ = MixerAudio::Open(&problem);
  }
  if (!mixer_) {
    std::fprintf(stderr, "twofold: no audio device could be opened (%s); the game plays without sound\n",
                 problem.c_str());
    return;
  }
  // Applies the mute flag kept from calls made before the device opened.
  mixer_->SetMuted(muted_);
}

void DesktopAudio::Play(const AudioClip& clip, bool muted) {
  muted_ = muted;
  if (mixer_) mixer_->Play(clip, muted);
}

void DesktopAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (mixer_) mixer_->SetMuted(muted);
}

}  // namespace twofold
