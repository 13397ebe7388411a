/*
 * Plays one clip at a time through an SDL device whose audio thread pulls samples from a shared
 * voice. Play brings the clip to the device's rate, swaps it into the voice under the device lock
 * and unpauses the device; the callback then drains it buffer by buffer.
 */
#include "backends/sdl/audio_device.h"

#include <cstring>

namespace twofold {

namespace {
// About 23 ms at 44.1 kHz: quick enough for a tap's click, few wake-ups of the audio thread.
constexpr Uint16 kBufferFrames = 1024;
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string* problem) {
  // The callback needs the object's address before the device exists, so the object comes first.
  std::unique_ptr<AudioDevice> device(new AudioDevice(0));
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = FillCallback;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to the hardware's format itself, so the callback always
  // writes the clips' own samples.
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device->id_ == 0) {
    *problem = SDL_GetError();
    return nullptr;
  }
  return device;
}

AudioDevice::~AudioDevice() { SDL_CloseAudioDevice(id_); }

// SDL calls this on its audio thread with the device lock already held, so it takes none itself.
// The length is in bytes: 2048 bytes are 1024 samples.
void AudioDevice::FillCallback(void* device, Uint8* stream, int length) {
  auto* self = static_cast<AudioDevice*>(device);
  self->voice_.Fill(std::span(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / sizeof(int16_t)));
}

std::span<const int16_t> AudioDevice::SamplesOf(const AudioClip& clip) {
  if (clip.sampleRate == kSampleRate || clip.samples.empty() || clip.sampleRate <= 0) return clip.samples;
  for (const Converted& converted : converted_) {
    // The count is compared as well as the address, so a clip whose samples changed in number is
    // converted afresh.
    if (converted.clip == &clip && converted.sampleCount == clip.samples.size()) return converted.samples;
  }
  SDL_AudioCVT cvt;
  // A failed conversion yields no samples and is not cached, so the next play tries again.
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, AUDIO_S16SYS, 1, kSampleRate) < 0) return {};
  const size_t bytes = clip.samples.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer needs room for len_mult times the source; len_cvt later
  // gives the size really used.
  std::vector<int16_t> samples(clip.samples.size() * static_cast<size_t>(cvt.len_mult));
  std::memcpy(samples.data(), clip.samples.data(), bytes);
  cvt.buf = reinterpret_cast<Uint8*>(samples.data());
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) return {};
  samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
  converted_.push_back(Converted{&clip, clip.samples.size(), std::move(samples)});
  // The span points into the entry's heap buffer, which stays put when converted_ grows and moves
  // its entries, so a clip still playing keeps its samples.
  return converted_.back().samples;
}

void AudioDevice::Play(const AudioClip& clip, bool muted) {
  // Any conversion happens before the lock is taken, so the audio thread does not wait for it.
  const std::span<const int16_t> samples = SamplesOf(clip);
  SDL_LockAudioDevice(id_);
  voice_.Start(samples, muted);
  SDL_UnlockAudioDevice(id_);
  SDL_PauseAudioDevice(id_, 0);
}

void AudioDevice::SetMuted(bool muted) {
  SDL_LockAudioDevice(id_);
  voice_.SetMuted(muted);
  SDL_UnlockAudioDevice(id_);
}

bool AudioDevice::Playing() const {
  SDL_LockAudioDevice(id_);
  const bool playing = voice_.Playing();
  SDL_UnlockAudioDevice(id_);
  return playing;
}

void AudioDevice::Pause() { SDL_PauseAudioDevice(id_, 1); }

bool AudioDevice::Paused() const { return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_PAUSED; }

}  // namespace twofold
