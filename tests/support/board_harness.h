#pragma once

// A board scene on the headless backend, with helpers to set tiles, swipe, settle and look.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_platform.h"
#include "boardscene/board_controller.h"
#include "engine/memory_store.h"
#include "engine/shared_random.h"
#include "fixtures/board_fixtures.h"

namespace twofold::testing {

inline constexpr const char* kBoardNames[] = {"Grid3x3", "Grid3x4", "Grid4x3", "Grid4x4"};

class BoardHarness {
 public:
  // Uses `prefs` when given, otherwise a store of its own in memory.
  explicit BoardHarness(Preferences* prefs = nullptr, uint64_t seed = 11);

  HeadlessPlatform& Platform() { return *platform_; }
  Engine& GetEngine() { return platform_->GetEngine(); }
  ScriptedRandom& Random() { return platform_->Random(); }
  Preferences& Prefs() { return *prefs_; }
  const std::vector<std::string>& LogLines() { return platform_->Log().lines; }

  // A sound manager that survives scene loads, as the menu scene would have made it.
  void AddSoundManager();
  std::vector<std::string> PlayedClips();

  // Loads the scene and runs its first frame (two tiles placed).
  BoardController& Load(std::string_view scene);
  // Loads the scene, runs to rest, then replaces the tiles by `rows` (see SetTiles).
  BoardController& LoadWith(std::string_view scene, std::string_view rows);
  BoardController& Controller();

  void Frames(int count = 1) { platform_->RunFrames(count); }
  // A touch that begins in the next frame and ends `delta` pixels away in the frame after.
  void Swipe(Vec2 delta);
  void Swipe(std::string_view direction);
  // Runs frames until the board waits for input or is over with no task running; returns how many.
  int Settle();

  // Clears the board and places tiles from rows written from the top row down, cells separated by
  // spaces, "." for an empty cell: "2 . . 4\n. . . .\n...".
  void SetTiles(std::string_view rows);
  std::string Text() { return GridText(Controller()); }
  // Every tile on its own cell at full size and in grid, nothing else in grid.
  ::testing::AssertionResult Consistent();

 private:
  std::unique_ptr<MemoryPreferences> ownPrefs_;
  Preferences* prefs_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

Vec2 SwipeOf(std::string_view direction);
// Rows for SetTiles: `cells` at the start of the bottom row, every other cell of the board empty.
std::string BottomRow(const twofold::Board& board, std::string_view cells);
// Rows as SetTiles takes them, normalised to GridText's form.
std::string Rows(std::string_view rows);

}  // namespace twofold::testing
