// Thousands of damaged and edited snapshots, made from a fixed seed, through the reader of a live
// run (the sanitizers watch in the test build): each is refused with a reason and changes nothing,
// or is restored into a run that the player can go on with, whose own snapshot reads back.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "boardscene/saved_run_fixture.h"
#include "engine/run_snapshot.h"

namespace twofold::testing {
namespace {

constexpr int kSnapshots = 4000;

// Snapshots of a played run at points of every kind: the menu, boards at rest, a move still
// sliding, panels open, a game over, sound off.
std::vector<std::string> Bases(GameRun& run) {
  std::vector<std::string> bases;
  run.StartInMenu();
  bases.push_back(run.Snapshot());
  run.OpenBoard("Grid3x4");
  for (const char* move : {"left", "down", "right", "down"}) {
    run.harness.Swipe(move);
    run.harness.Settle();
  }
  bases.push_back(run.Snapshot());
  run.Press("_SetReset");
  run.Escape();
  bases.push_back(run.Snapshot());
  run.Press("_BackHome");
  run.OpenBoard("Grid4x4");
  run.harness.SetTiles("2 2 4 4\n1024 8 . 8\n. 65536 . .\n16 . . 16");
  run.harness.Swipe("left");
  run.harness.Frames(2);
  bases.push_back(run.Snapshot());
  run.harness.Settle();
  run.Press("_StopSoundAll");
  run.harness.Swipe("up");
  run.harness.Settle();
  bases.push_back(run.Snapshot());
  run.Escape();
  run.Press("_BackHome");
  run.OpenBoard("Grid3x3");
  run.harness.SetTiles("2 4 2\n4 2 4\n2 4 .");
  run.harness.Swipe("down");
  run.harness.Settle();
  bases.push_back(run.Snapshot());
  run.Escape();
  run.Press("_BackHome");
  run.OpenBoard("Grid4x3");
  run.harness.Swipe("right");
  run.Press("_SetHome");
  bases.push_back(run.Snapshot());
  return bases;
}

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  // `base`'s body changed in one to three places.
  std::string Body(const std::string& base) {
    std::string body = base.substr(0, base.rfind("check "));
    const int changes = Below(3) + 1;
    for (int i = 0; i < changes; ++i) Change(body);
    return body;
  }
  int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

 private:
  char AnyChar() {
    static const std::string kChars =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,/-_:= \n\r\t\x01\x7f\xff";
    return kChars[static_cast<size_t>(Below(static_cast<int>(kChars.size())))];
  }
  size_t At(const std::string& text) {
    return text.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(text.size())));
  }

  std::vector<std::string> Lines(const std::string& body) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < body.size();) {
      const size_t end = body.find('\n', start);
      lines.push_back(body.substr(start, end - start));
      start = end == std::string::npos ? body.size() : end + 1;
    }
    return lines;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return body;
  }

  void Change(std::string& body) {
    static const char* const kNumbers[] = {
        "0",   "-1", "1",   "2",   "3",  "2147483647", "2147483648", "-2147483648", "99999999999999999999",
        "007", "",   "0.5", "1e9", "nan"};
    std::vector<std::string> lines = Lines(body);
    const size_t line = lines.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(lines.size())));
    switch (Below(11)) {
      case 0:  // one byte replaced
        if (!body.empty()) body[At(body)] = AnyChar();
        return;
      case 1:  // one byte gone
        if (!body.empty()) body.erase(At(body), 1);
        return;
      case 2:  // one byte more
        body.insert(At(body), 1, AnyChar());
        return;
      case 3:  // the text cut short
        body.resize(At(body));
        return;
      case 4:  // a line repeated, dropped or moved
        if (lines.empty()) return;
        if (Below(3) == 0) {
          lines.insert(lines.begin() + static_cast<long>(line), lines[line]);
        } else if (Below(2) == 0) {
          lines.erase(lines.begin() + static_cast<long>(line));
        } else {
          std::swap(lines[line], lines[static_cast<size_t>(Below(static_cast<int>(lines.size())))]);
        }
        body = Joined(lines);
        return;
      case 5:
      case 6: {  // a number replaced
        std::vector<std::pair<size_t, size_t>> numbers;
        for (size_t i = 0; i < body.size();) {
          if (body[i] < '0' || body[i] > '9') {
            ++i;
            continue;
          }
          const size_t start = i;
          while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
          numbers.emplace_back(start, i - start);
        }
        if (numbers.empty()) return;
        const auto [start, length] = numbers[static_cast<size_t>(Below(static_cast<int>(numbers.size())))];
        body.replace(start, length, kNumbers[Below(static_cast<int>(std::size(kNumbers)))]);
        return;
      }
      case 7:
      case 8: {  // a cell of the board or of the undo snapshot
        const size_t field = body.find(Below(2) == 0 ? "tiles=" : "undo=");
        if (field == std::string::npos) return;
        const size_t start = body.find('=', field) + 1;
        const size_t end = std::min(body.find_first_of(" \n", start), body.size());
        if (end <= start) return;
        const size_t cell = start + static_cast<size_t>(Below(static_cast<int>(end - start)));
        static const std::string kCells = ".123456789abcdefghijklmnopqrstuvwxyz/";
        body[cell] = kCells[static_cast<size_t>(Below(static_cast<int>(kCells.size())))];
        return;
      }
      case 9: {  // a field moved to the end of another line
        if (lines.size() < 2) return;
        std::string& from = lines[line];
        const size_t space = from.rfind(' ');
        if (space == std::string::npos) return;
        const std::string field = from.substr(space);
        from.resize(space);
        lines[static_cast<size_t>(Below(static_cast<int>(lines.size())))] += field;
        body = Joined(lines);
        return;
      }
      default: {  // a flag or a word swapped for another the format knows
        static const char* const kWords[] = {
            "0",        "1",       "none",    "home,reset", "gameover", "Loaded", "GameOver", "CheckingMatches",
            "MenuGame", "Grid3x3", "Grid4x4", "3x3",        "4x4"};
        const size_t equals = body.find('=', At(body));
        if (equals == std::string::npos) return;
        const size_t end = body.find_first_of(" \n", equals);
        body.replace(equals + 1, end - equals - 1, kWords[Below(static_cast<int>(std::size(kWords)))]);
        return;
      }
    }
  }

  std::mt19937 random_;
};

// A player's way on from a restored run: close a pausing panel, swipe, and the board must settle.
void GoOn(GameRun& run, Mutator& choice) {
  run.harness.Frames(2);
  BoardController* board = FindBoard(run.engine());
  if (board == nullptr) return;
  if (board->homePanel->IsActive() || board->resetPanel->IsActive()) run.Press("_ClosePanel");
  run.harness.Swipe(std::vector<const char*>{"left", "right", "up", "down"}[static_cast<size_t>(choice.Below(4))]);
  for (int frames = 0; frames < 600 && !run.board().Settled(); ++frames) run.harness.Frames(1);
  ASSERT_TRUE(run.board().Settled()) << "the restored board never came to rest";
}

TEST(SavedRunFuzzTest, NoSnapshotMadeFromAKeptOneTrapsTheGame) {
  GameRun run(2024);
  const std::vector<std::string> bases = Bases(run);
  Mutator mutator(20240601);
  int accepted = 0;
  int refused = 0;
  for (int n = 0; n < kSnapshots; ++n) {
    const std::string& base = bases[static_cast<size_t>(n) % bases.size()];
    const std::string body = mutator.Body(base);
    // Most are sealed again, as an edit would be, to reach the sections' readers; the rest keep
    // the check of the text they came from, as damage would.
    const bool sealed = mutator.Below(8) != 0;
    const std::string text = sealed ? SealSnapshot(body) : body + base.substr(base.rfind("check "));
    const std::string before = run.Snapshot();
    std::string why;
    if (!RestoreRunSnapshot(run.engine(), text, &why)) {
      ++refused;
      ASSERT_FALSE(why.empty()) << text;
      ASSERT_EQ(run.Snapshot(), before) << "a refused snapshot changed the run:\n" << text;
      continue;
    }
    ++accepted;
    ASSERT_TRUE(sealed || text == base) << "a damaged text was taken:\n" << text;
    // What the restored run writes reads back as the same run.
    const std::string rewritten = run.Snapshot();
    ASSERT_TRUE(RestoreRunSnapshot(run.engine(), rewritten, &why)) << why << "\n" << rewritten;
    ASSERT_EQ(run.Snapshot(), rewritten);
    ASSERT_NO_FATAL_FAILURE(GoOn(run, mutator)) << text;
  }
  RecordProperty("accepted", accepted);
  RecordProperty("refused", refused);
  // Both ways are walked often, or the test would prove little.
  EXPECT_GT(accepted, kSnapshots / 20);
  EXPECT_GT(refused, kSnapshots / 4);
}

}  // namespace
}  // namespace twofold::testing
