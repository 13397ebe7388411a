#include "assets/sound_clips.h"

#include <cstdint>
#include <numbers>

#include "assets/tone_math.h"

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

// The wave comes from a unit vector turned by one sample's phase step (sin 2x = 2 sin x cos x), the
// decay from one factor per sample: a few multiplications a sample instead of sin and exp calls,
// since both clips are made before the first frame. In double the rounding drift over a clip stays
// far below one step of a 16-bit sample. The step's sine and cosine and the factor are series
// (assets/tone_math.h), which keep the C library's trigonometry out of the browser's module.
AudioClip Synthesise(const char* name, const Tone& tone) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = kSampleRate;
  const int count = static_cast<int>(tone.seconds * kSampleRate);
  const int release = kSampleRate / 200;  // 5 ms
  const double attack = static_cast<double>(tone.attackSeconds) * kSampleRate;
  const double step = 2.0 * std::numbers::pi * tone.frequency / kSampleRate;
  const double stepCos = SeriesCosine(step);
  const double stepSin = SeriesSine(step);
  const double decay = SeriesExp(-tone.decayPerSecond / static_cast<double>(kSampleRate));
  const double scale = 32767.0 * tone.amplitude / (1.0 + tone.overtone);
  double cosine = 1.0;
  double sine = 0.0;
  double envelope = 1.0;
  clip.samples.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    double gain = envelope;
    if (i < attack) gain *= i / attack;
    const int left = count - 1 - i;
    if (left < release) gain *= static_cast<double>(left) / release;
    const double wave = sine + tone.overtone * 2.0 * sine * cosine;
    const double sample = scale * gain * wave;
    // Half away from zero, as std::lround, without its library call.
    clip.samples[static_cast<size_t>(i)] = static_cast<int16_t>(sample < 0.0 ? sample - 0.5 : sample + 0.5);
    const double turned = cosine * stepCos - sine * stepSin;
    sine = sine * stepCos + cosine * stepSin;
    cosine = turned;
    envelope *= decay;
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
