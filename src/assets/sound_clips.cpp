#include "assets/sound_clips.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace twofold {

namespace {

constexpr int kSampleRate = 44100;

// A sine with an exponential decay, a short linear attack (so the first sample does not pop) and a
// short linear release (so playback ends at silence).
struct Tone {
  float frequency;
  float seconds;
  float amplitude;  // of full scale
  float attackSeconds;
  float decayPerSecond;
  float overtone;  // share of the second harmonic, for colour
};

AudioClip Synthesise(const char* name, const Tone& tone) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = kSampleRate;
  const int count = static_cast<int>(tone.seconds * kSampleRate);
  const int release = kSampleRate / 200;  // 5 ms
  clip.samples.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double envelope = std::exp(-tone.decayPerSecond * t);
    envelope *= std::fmin(1.0, t / tone.attackSeconds);
    envelope *= std::fmin(1.0, static_cast<double>(count - 1 - i) / release);
    const double phase = 2.0 * std::numbers::pi * tone.frequency * t;
    const double wave = (std::sin(phase) + tone.overtone * std::sin(2.0 * phase)) / (1.0 + tone.overtone);
    clip.samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(32767.0 * tone.amplitude * envelope * wave));
  }
  return clip;
}

}  // namespace

const AudioClip& TileClip() {
  static const AudioClip clip = Synthesise("tile", {660.0f, 0.18f, 0.35f, 0.008f, 14.0f, 0.25f});
  return clip;
}

const AudioClip& ButtonClip() {
  static const AudioClip clip = Synthesise("button", {1800.0f, 0.035f, 0.45f, 0.001f, 90.0f, 0.5f});
  return clip;
}

}  // namespace twofold
