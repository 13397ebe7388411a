#pragma once

// Headless services that pass on what the game asked for to a listener and, only when a caller
// switches recording on (the tests that look at it), keep it: a long scripted run keeps nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/services/application.h"
#include "engine/services/audio.h"
#include "engine/services/log.h"

namespace twofold {

class RecordingLog final : public DevLog {
 public:
  void Line(std::string_view line) override;
  bool recording = false;
  std::vector<std::string> lines;  // while recording
  std::function<void(std::string_view)> onLine;
};

class RecordingAudio final : public AudioOutput {
 public:
  struct Play {
    std::string clip;
    bool muted = false;  // the player's mute flag when the play began
  };
  void Play(const AudioClip& clip, bool muted) override;
  void SetMuted(bool muted) override { this->muted = muted; }

  bool recording = false;
  std::vector<struct Play> plays;  // while recording
  bool muted = false;
  std::function<void(const struct Play&)> onPlay;
};

class HeadlessApp final : public AppControl {
 public:
  void Quit() override { quitRequested = true; }
  void FullScreenOff() override {
    fullScreen = false;
    ++fullScreenOffCalls;
  }
  void Buzz(int milliseconds) override { buzzes.push_back(milliseconds); }
  bool quitRequested = false;
  std::vector<int> buzzes;  // in the order asked
  bool fullScreen = true;
  int fullScreenOffCalls = 0;
};

}  // namespace twofold
