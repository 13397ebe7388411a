/*
 * Drives a board scene frame by frame on the headless platform and reads the outcome back as text
 * or assertion results. The constructor builds the platform on a preference store and registers
 * the board scenes; Load or LoadWith must then run before Settle, SetTiles or Consistent, which
 * all go through Controller. Swipe runs the frames its touches need, and Settle runs more until
 * the board rests. Tile text passes through one parser, Cells, which SetTiles, Rows and BottomRow
 * share.
 */
#include "support/board_harness.h"

#include <sstream>

#include "assets/board_scenes.h"
#include "assets/sound_clips.h"
#include "engine/audio_player.h"
#include "engine/check.h"
#include "sound/sounds.h"

namespace twofold::testing {

BoardHarness::BoardHarness(Preferences* prefs, uint64_t seed) {
  // The own store is declared before platform_, so it is destroyed after the platform built on it.
  // A caller's store is not owned and must outlive the harness.
  if (prefs == nullptr) {
    ownPrefs_ = std::make_unique<MemoryPreferences>();
    prefs = ownPrefs_.get();
  }
  prefs_ = prefs;
  platform_ = std::make_unique<HeadlessPlatform>(*prefs_, seed);
  platform_->RecordOutput();
  RegisterBoardScenes(GetEngine());
}

void BoardHarness::AddSoundManager() {
  SceneObject& object = GetEngine().CreateObject("SoundManager");
  object.Add<AudioPlayer>();
  Sounds& sounds = object.Add<Sounds>();
  sounds.tile = &TileClip();
  sounds.button = &ButtonClip();
}

std::vector<std::string> BoardHarness::PlayedClips() {
  std::vector<std::string> clips;
  for (const auto& play : platform_->Audio().plays) clips.push_back(play.clip);
  return clips;
}

BoardController& BoardHarness::Load(std::string_view scene) {
  // A failed load is recorded but does not return, so the lookup in Controller still runs.
  EXPECT_TRUE(GetEngine().LoadScene(scene));
  Frames(1);
  return Controller();
}

BoardController& BoardHarness::LoadWith(std::string_view scene, std::string_view rows) {
  Load(scene);
  // Tiles are replaced only at rest, so no start-up task is still running when they are cleared.
  Settle();
  SetTiles(rows);
  return Controller();
}

BoardController& BoardHarness::Controller() {
  BoardController* board = FindBoard(GetEngine());
  // Nothing sensible can follow without a board; stop here rather than read through a null.
  TWOFOLD_CHECK(board != nullptr, "the test asked for the board before a board scene was loaded and run");
  return *board;
}

Vec2 SwipeOf(std::string_view direction) {
  if (direction == "left") return {-100.0f, 0.0f};
  if (direction == "right") return {100.0f, 0.0f};
  if (direction == "up") return {0.0f, 100.0f};
  if (direction == "down") return {0.0f, -100.0f};
  // An unknown word fails the test but yields a zero vector, so Swipe then begins and ends its
  // touch at one point.
  ADD_FAILURE() << "no swipe direction " << direction;
  return {};
}

void BoardHarness::Swipe(Vec2 delta) {
  const Vec2 start{400.0f, 400.0f};
  platform_->Touch(TouchPhase::Began, start);
  Frames(1);
  platform_->Touch(TouchPhase::Ended, start + delta);
  Frames(1);
}

void BoardHarness::Swipe(std::string_view direction) { Swipe(SwipeOf(direction)); }

int BoardHarness::Settle() {
  // The test comes before the frame, so a board already at rest returns 0 and runs nothing. The
  // limit turns an endless animation into a test failure.
  for (int frames = 0; frames < 10000; ++frames) {
    const BoardController& board = Controller();
    if (board.Settled() &&
        (board.state == twofold::Board::State::WaitingForInput || board.state == twofold::Board::State::GameOver)) {
      return frames;
    }
    Frames(1);
  }
  ADD_FAILURE() << "the board did not come to rest in 10000 frames";
  return -1;
}

namespace {
// Splits on any whitespace and drops blank lines, so indentation and a trailing newline do not
// matter. Row lengths are not compared here.
std::vector<std::vector<std::string>> Cells(std::string_view rows) {
  std::vector<std::vector<std::string>> cells;
  std::istringstream lines{std::string(rows)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string word;
    while (words >> word) row.push_back(word);
    if (!row.empty()) cells.push_back(row);
  }
  return cells;
}
}  // namespace

void BoardHarness::SetTiles(std::string_view rows) {
  BoardController& board = Controller();
  ClearTiles(board);
  std::vector<std::vector<std::string>> cells = Cells(rows);
  // The board is already empty here, and a failed assertion leaves only this function, so the
  // caller carries on with missing tiles.
  ASSERT_EQ(static_cast<int>(cells.size()), board.GridHeight()) << rows;
  for (int row = 0; row < board.GridHeight(); ++row) {
    ASSERT_EQ(static_cast<int>(cells[static_cast<size_t>(row)].size()), board.GridWidth()) << rows;
    // Text runs top down while y grows upwards: with height 4, row 0 lands on y 3 and row 3 on y
    // 0.
    const int y = board.GridHeight() - 1 - row;
    for (int x = 0; x < board.GridWidth(); ++x) {
      const std::string& cell = cells[static_cast<size_t>(row)][static_cast<size_t>(x)];
      if (cell == ".") continue;
      ASSERT_EQ(PlaceTile(board, x, y, std::stoll(cell)), "");
    }
  }
}

std::string Rows(std::string_view rows) {
  std::string text;
  for (const auto& row : Cells(rows)) {
    for (size_t i = 0; i < row.size(); ++i) text += (i > 0 ? " " : "") + row[i];
    text += '\n';
  }
  return text;
}

// On a 3x3 board "2 2" gives ". . .", ". . ." and "2 2 .". Lines after the first and cells beyond
// the width are ignored.
std::string BottomRow(const twofold::Board& board, std::string_view cells) {
  std::vector<std::vector<std::string>> given = Cells(cells);
  const std::vector<std::string> bottom = given.empty() ? std::vector<std::string>{} : given.front();
  std::string rows;
  for (int y = board.GridHeight() - 1; y >= 0; --y) {
    for (int x = 0; x < board.GridWidth(); ++x) {
      if (x > 0) rows += ' ';
      rows += y == 0 && static_cast<size_t>(x) < bottom.size() ? bottom[static_cast<size_t>(x)] : ".";
    }
    rows += '\n';
  }
  return rows;
}

::testing::AssertionResult BoardHarness::Consistent() {
  BoardController& board = Controller();
  SceneObject& root = board.Object();
  int occupied = 0;
  for (int x = 0; x < board.GridWidth(); ++x) {
    for (int y = 0; y < board.GridHeight(); ++y) {
      SceneObject* tile = board.TileAt(x, y);
      if (tile == nullptr) continue;
      ++occupied;
      if (tile->Parent() != &root) return ::testing::AssertionFailure() << "cell " << x << "," << y << " off the board";
      Vec3 p = tile->LocalPosition();
      // The comparison is exact, so a tile still sliding fails; settle the board first.
      if (!(p == Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f})) {
        return ::testing::AssertionFailure() << "tile of cell " << x << "," << y << " stands at " << p.x << "," << p.y;
      }
      if (!(tile->LocalScale() == Vec2{1.0f, 1.0f})) {
        return ::testing::AssertionFailure() << "tile of cell " << x << "," << y << " is not full size";
      }
    }
  }
  // Each counted tile is a child of the root, and its position rules out one tile filling two
  // cells. Equal counts therefore mean no child is left outside the grid.
  if (occupied != root.ChildCount()) {
    return ::testing::AssertionFailure() << root.ChildCount() << " tiles but " << occupied << " occupied cells";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace twofold::testing
