/*
 * Checks when the game's audio opens, pauses, closes and reopens its SDL device, and how often it
 * reports trouble. The fixture gives the audio object a clock that moves only when a test changes
 * it and a callback that collects messages, while SDL's dummy driver consumes samples in real
 * time. Tests therefore wait for real playback, then advance the clock and call Tick to let the
 * pause and close rules act. Device loss and return are simulated by handing events straight to
 * the handler.
 */
#include "backends/sdl/desktop_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace twofold {
namespace {

// Threads of this process: an open device runs one of SDL's, closing it ends that thread.
int Threads() {
  // Linux lists one entry per thread in this directory.
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

AudioClip Tone(int sampleRate, double seconds) {
  AudioClip clip;
  clip.name = "tone";
  clip.sampleRate = sampleRate;
  clip.samples.resize(static_cast<size_t>(seconds * sampleRate));
  // A ramp that repeats every 200 samples and peaks at 199 * 100 = 19900, which fits in 16 bits.
  for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(i % 200 * 100);
  return clip;
}

// The dummy driver plays in real time on SDL's thread; the game's clock is the test's.
class DesktopAudioTest : public ::testing::Test {
 protected:
  // The final 1 overwrites an existing value, so a test that names a bad driver does not affect
  // the next one.
  void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

  SDL_AudioDeviceEvent DeviceEvent(Uint32 type, Uint32 which, Uint8 capture = 0) {
    SDL_AudioDeviceEvent event{};
    event.type = type;
    event.which = which;
    event.iscapture = capture;
    return event;
  }
  // Waits (in real time, for at most a few seconds) until the device has written the whole clip.
  bool WaitUntilPlayed() {
    // Playback runs on SDL's thread in real time, so this deadline uses the steady clock; the
    // fixture's clock would not advance here.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.Device() != nullptr && audio.Device()->Playing()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // The two callbacks below use these members, so they are declared before the audio object and
  // outlive it.
  double now = 100.0;
  std::vector<std::string> told;
  DesktopAudio audio{[this] { return now; }, [this](const std::string& line) { told.push_back(line); }};
  const AudioClip click = Tone(AudioDevice::kSampleRate, 0.05);
};

TEST_F(DesktopAudioTest, ClipsBeforeTheStartAreDroppedAndTheStartOpensAPausedDevice) {
  const int threads = Threads();
  audio.Play(click, false);
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_EQ(Threads(), threads);
  audio.Start();
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_TRUE(audio.Device()->Paused());
  EXPECT_FALSE(audio.Device()->Playing());
  EXPECT_TRUE(told.empty());
}

TEST_F(DesktopAudioTest, TheDeviceIsPausedOnceTheClipHasPlayedAndClosedAfterQuietSeconds) {
  const int threads = Threads();
  audio.Start();
  audio.Play(click, false);
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_FALSE(audio.Device()->Paused());
  EXPECT_EQ(Threads(), threads + 1);
  // The device runs dry by itself, but it is the Tick below that the test relies on to see it
  // paused.
  ASSERT_TRUE(WaitUntilPlayed());

  audio.Tick();
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_TRUE(audio.Device()->Paused());
  ASSERT_TRUE(audio.SecondsUntilDue().has_value());
  // The clock has stood still since Play, so the whole clip length of 0.05 s plus the quiet time
  // is still ahead, however long the real wait took.
  EXPECT_NEAR(*audio.SecondsUntilDue(), 0.05 + DesktopAudio::kCloseAfterSeconds, 1e-6);

  // Stops 0.01 s short of the deadline; the next step covers the rest.
  now += 0.05 + DesktopAudio::kCloseAfterSeconds - 0.01;
  audio.Tick();
  EXPECT_NE(audio.Device(), nullptr) << "closed before the quiet time was up";
  now += 0.01;
  audio.Tick();
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_EQ(audio.SecondsUntilDue(), std::nullopt);
  EXPECT_EQ(Threads(), threads) << "an idle game keeps no audio thread waking";

  audio.Play(click, false);
  ASSERT_NE(audio.Device(), nullptr) << "the next clip opens the device again";
  EXPECT_FALSE(audio.Device()->Paused());
  EXPECT_TRUE(told.empty());
}

TEST_F(DesktopAudioTest, ADeviceStillPlayingIsNeitherPausedNorClosed) {
  const AudioClip longTone = Tone(AudioDevice::kSampleRate, 3.0);
  audio.Start();
  audio.Play(longTone, false);
  // By the game's clock the three-second tone is long over, but the device has hardly begun it.
  // What the device reports must win over the computed end.
  now += DesktopAudio::kCloseAfterSeconds + 10.0;
  audio.Tick();
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_TRUE(audio.Device()->Playing());
  EXPECT_FALSE(audio.Device()->Paused());
  EXPECT_GT(*audio.SecondsUntilDue(), 0.0) << "the loop must not spin while the clip ends";
}

TEST_F(DesktopAudioTest, AMutedClipDoesNotOpenAClosedDevice) {
  audio.Start();
  // With no clip played, the quiet time counts from the start, so this Tick closes the device.
  now += DesktopAudio::kCloseAfterSeconds;
  audio.Tick();
  ASSERT_EQ(audio.Device(), nullptr);
  audio.Play(click, true);
  EXPECT_EQ(audio.Device(), nullptr);
}

TEST_F(DesktopAudioTest, NoSoundSystemIsOneMessageAndSilentPlay) {
  // Replaces the driver chosen in SetUp before anything is opened, so each attempt to open a
  // device fails.
  SDL_setenv("SDL_AUDIODRIVER", "no-such-sound-system", 1);
  audio.Start();
  audio.Start();
  for (int i = 0; i < 3; ++i) {
    audio.Play(click, false);
    // Moves past the retry delay each time, so the later clips may try again and their failures
    // must stay silent too.
    now += DesktopAudio::kRetrySeconds;
  }
  audio.SetMuted(true);
  audio.Tick();
  EXPECT_EQ(audio.Device(), nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("plays without sound"), std::string::npos) << told[0];
}

TEST_F(DesktopAudioTest, ADeviceThatGoesAwayIsOpenedAgainWhenOneComesBackWithOneMessageInAll) {
  audio.Start();
  ASSERT_NE(audio.Device(), nullptr);
  const SDL_AudioDeviceID first = audio.Device()->Id();

  // Another device's removal, or a capture device's, changes nothing.
  audio.HandleDeviceEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, first + 1));
  // The id matches here, but the capture flag is set, so the event concerns a recording device.
  audio.HandleDeviceEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, first, 1));
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_TRUE(told.empty());

  audio.HandleDeviceEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, first));
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_EQ(told.size(), 1u);
  audio.Play(click, false);
  EXPECT_EQ(audio.Device(), nullptr) << "a clip right after the loss does not try again";

  // For an added device SDL puts a device index in this field, not the instance id that a removal
  // carries.
  audio.HandleDeviceEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0));
  ASSERT_NE(audio.Device(), nullptr);
  audio.Play(click, false);
  EXPECT_FALSE(audio.Device()->Paused());

  // A second loss, after a successful reopening, must leave the message count at one.
  audio.HandleDeviceEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, audio.Device()->Id()));
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(DesktopAudioTest, WithoutADeviceAClipTriesAgainAfterAWhile) {
  audio.Start();
  audio.HandleDeviceEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, audio.Device()->Id()));
  // Without this step the clip would come right after the loss and be dropped, as the previous
  // test shows.
  now += DesktopAudio::kRetrySeconds;
  audio.Play(click, false);
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_FALSE(audio.Device()->Paused());
}

TEST_F(DesktopAudioTest, AClipAtAnotherRateIsConvertedAndPlaysToItsEnd) {
  const AudioClip slow = Tone(AudioDevice::kSampleRate / 2, 0.05);
  audio.Start();
  audio.Play(slow, false);
  ASSERT_NE(audio.Device(), nullptr);
  EXPECT_TRUE(audio.Device()->Playing());
  // The halved rate also halves the sample count, so the clip still lasts 0.05 s. The tolerance is
  // wider than for an unconverted clip, which leaves room for a slightly different converted
  // length.
  EXPECT_NEAR(*audio.SecondsUntilDue(), 0.05 + DesktopAudio::kCloseAfterSeconds, 1e-3);
  EXPECT_TRUE(WaitUntilPlayed());
}

}  // namespace
}  // namespace twofold
