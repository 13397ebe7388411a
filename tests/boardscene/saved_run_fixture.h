#pragma once

// A whole run (menu, boards, sound and ad managers) on the headless backend, for the tests of the
// run's snapshot. Runs end and begin as processes do: one engine at a time (the boards' grids and
// the managers are per process), so a test that restores "in a new process" ends one GameRun and
// makes another.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_manager.h"
#include "assets/menu_scene.h"
#include "boardscene/saved_run.h"
#include "sound/sounds.h"
#include "support/board_harness.h"

namespace twofold::testing {

class GameRun {
 public:
  explicit GameRun(uint64_t seed = 11, Preferences* prefs = nullptr) : harness(prefs, seed) {
    RegisterMenuScene(engine(), AdSettings::Defaults());
  }

  Engine& engine() { return harness.GetEngine(); }
  HeadlessPlatform& platform() { return harness.Platform(); }
  BoardController& board() { return harness.Controller(); }

  void StartInMenu() {
    ASSERT_TRUE(engine().LoadScene("MenuGame"));
    harness.Frames(1);
  }
  // From the menu, by its button; runs the board's first frame and lets it settle.
  void OpenBoard(std::string_view scene) {
    Press("GamePlayer" + std::string(scene.substr(4)));
    harness.Frames(1);
    ASSERT_EQ(engine().CurrentScene(), scene);
    harness.Settle();
  }
  void Press(std::string_view operation) {
    ASSERT_TRUE(platform().Press(operation)) << "no shown button is bound to " << operation;
    harness.Frames(1);
  }
  void Escape() {
    platform().Escape();
    harness.Frames(1);
  }

  std::string Snapshot() {
    std::string why;
    std::optional<std::string> text = WriteRunSnapshot(engine(), &why);
    EXPECT_TRUE(text) << why;
    return text.value_or("");
  }
  void Restore(const std::string& text) {
    std::string why;
    ASSERT_TRUE(RestoreRunSnapshot(engine(), text, &why)) << why << "\n" << text;
  }

  // What a player and a script can see of the run now, one line each.
  std::string Look() {
    Engine& e = engine();
    std::string look = "scene " + e.CurrentScene();
    char scale[32];
    std::snprintf(scale, sizeof scale, " timescale %g", static_cast<double>(e.TimeScale()));
    look += scale;
    look += std::string(" sound ") + (SoundIsOn() ? "on" : "off");
    BoardController* found = FindBoard(e);
    if (found == nullptr) return look + "\n";
    look += "\n" + std::string(StateName(found->state)) + " score " + std::to_string(found->score) + " best " +
            (found->HighScoreText ? found->HighScoreText->Text() : "-") + " tasks " +
            std::to_string(found->numberOfCoroutinesRuning) + " panels";
    for (const std::string& panel : ShownPanels(*found)) look += " " + panel;
    return look + "\n" + GridText(*found);
  }
  // The sounds played and the ad calls made since the last call.
  std::string TakeOutput() {
    std::string output;
    auto& plays = platform().Audio().plays;
    for (size_t i = playsSeen_; i < plays.size(); ++i) output += "sound " + plays[i].clip + "\n";
    playsSeen_ = plays.size();
    auto& trace = platform().Ads().trace;
    for (size_t i = traceSeen_; i < trace.size(); ++i) output += "ad " + trace[i] + "\n";
    traceSeen_ = trace.size();
    return output;
  }

  BoardHarness harness;

 private:
  size_t playsSeen_ = 0;
  size_t traceSeen_ = 0;
};

}  // namespace twofold::testing
